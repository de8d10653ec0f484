/*
 * Finds the first 512-byte sector that contains a pattern, using two filter bytes to pick the
 * positions worth a full compare. PrepareFilter folds the pattern if case is ignored and chooses
 * those bytes from the general table or a sample. FirstSectorHoldingMatch then runs the filter on
 * the engine BestEngine names, with the portable loop as fallback. Starting positions are limited
 * to 0 through last, so a match cannot run into the next sector.
 */
#include "search/fast_match.h"

#include <cstring>
#include <vector>

#include "search/char_fold.h"
#include "search/filter_bytes.h"
#include "search/filter_choice.h"
#include "search/match_loop.h"

#include "search/vector_lanes.h"

#if defined(__x86_64__) || defined(__i386__)
#define DEXLON_X86 1
#endif

namespace search {
namespace {

constexpr int SectorBytes = 512;

// Borrows the pattern's characters, so the filter must outlive the result and keep its pattern
// unchanged.
FilterBytes BytesOf(const MatchFilter& f) {
  return FilterBytes{reinterpret_cast<const uint8_t*>(f.pattern.data()),
                     static_cast<int>(f.pattern.size()),
                     f.first,
                     f.second,
                     f.firstByte,
                     f.firstOther,
                     f.secondByte,
                     f.secondOther};
}

// One position at a time: memchr finds the rarest byte when case counts.
bool SectorHoldsPortable(const FilterBytes& f, bool fold, const uint8_t* sector, int last) {
  if (!fold) {
    // The scan looks for the filter byte, not the pattern's start, so its range is shifted by
    // f.first. With first 3 and last 507 it covers bytes 3 to 510, and a hit at 10 means a start
    // at 7.
    const uint8_t* from = sector + f.first;
    const uint8_t* end = from + last + 1;
    while (from < end) {
      const void* hit = std::memchr(from, f.firstByte, static_cast<size_t>(end - from));
      if (!hit) return false;
      const uint8_t* at = static_cast<const uint8_t*>(hit);
      if (VerifyAt<false>(f, at - f.first)) return true;
      // Resumes one byte after the hit, not a pattern length on, because the next match may
      // overlap the failed candidate.
      from = at + 1;
    }
    return false;
  }
  for (int i = 0; i <= last; ++i) {
    const uint8_t b = sector[i + f.first];
    if ((b == f.firstByte || b == f.firstOther) && VerifyAt<true>(f, sector + i)) return true;
  }
  return false;
}

int FirstHoldingPortable(const FilterBytes& f, bool fold, const uint8_t* sectors, int count,
                         int last) {
  for (int s = 0; s < count; ++s)
    if (SectorHoldsPortable(f, fold, sectors + s * SectorBytes, last)) return s;
  return count;
}

#ifdef DEXLON_X86

int FirstHoldingSse2(const FilterBytes& f, bool fold, const uint8_t* sectors, int count, int last) {
  return fold ? FirstHoldingVector<Sse2Lanes, true>(f, sectors, count, last)
              : FirstHoldingVector<Sse2Lanes, false>(f, sectors, count, last);
}

#endif

}  // namespace

namespace {

// The pattern as the filter's choice sees it: each folded letter takes its
// other case too when case is ignored.
struct FoldedPattern {
  std::vector<uint8_t> bytes, other;
  PatternBytes View() const { return {bytes.data(), other.data(), static_cast<int>(bytes.size())}; }
};

FoldedPattern Folded(const MatchFilter& f) {
  FoldedPattern p;
  for (char c : f.pattern) {
    const auto b = static_cast<uint8_t>(c);
    p.bytes.push_back(b);
    // When case counts, both rows are equal and the chooser counts each position's byte once.
    p.other.push_back(f.ignoreCase ? OtherCase(b) : b);
  }
  return p;
}

// Offsets and cached bytes are set together because the engines compare the bytes at those
// offsets. The pattern must not be empty, as byteAt indexes it; both callers return before that.
void Take(MatchFilter& f, FilterPositions at) {
  auto byteAt = [&](int k) { return static_cast<uint8_t>(f.pattern[static_cast<size_t>(k)]); };
  f.first = at.first;
  f.second = at.second;
  f.firstByte = byteAt(at.first);
  f.secondByte = byteAt(at.second);
  f.firstOther = f.ignoreCase ? OtherCase(f.firstByte) : f.firstByte;
  f.secondOther = f.ignoreCase ? OtherCase(f.secondByte) : f.secondByte;
}

MatchFilter Unchosen(const std::string& pattern, bool ignoreCase) {
  MatchFilter f;
  f.ignoreCase = ignoreCase;
  f.pattern = pattern;
  // Folding comes before the filter bytes are chosen, since Take copies them out of the stored
  // pattern.
  if (ignoreCase)
    for (char& c : f.pattern) c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
  return f;
}

}  // namespace

MatchFilter PrepareFilter(const std::string& pattern, bool ignoreCase) {
  MatchFilter f = Unchosen(pattern, ignoreCase);
  if (f.pattern.empty()) return f;  // matches nothing; the filter is never run
  Take(f, TableFilterPositions(Folded(f).View()));
  return f;
}

MatchFilter PrepareFilter(const std::string& pattern, bool ignoreCase, const uint8_t* sample,
                          size_t sampleBytes) {
  MatchFilter f = Unchosen(pattern, ignoreCase);
  if (f.pattern.empty()) return f;
  // The view points into a temporary that lives until this statement ends; keeping the view for
  // later would leave it dangling.
  Take(f, SampledFilterPositions(Folded(f).View(), sample, sampleBytes));
  return f;
}

MatchEngine BestEngine() {
#ifdef DEXLON_X86
  // The processor is asked once, on the first call, and later calls reuse the answer.
  static const MatchEngine best =
      __builtin_cpu_supports("avx2") ? MatchEngine::Avx2 : MatchEngine::Sse2;
  return best;
#else
  return MatchEngine::Portable;
#endif
}

int FirstSectorHoldingMatchWith(MatchEngine engine, const MatchFilter& filter,
                                const uint8_t* sectors, int count, int validBytes) {
  // The last start at which the pattern still ends within the valid bytes: 5 bytes in 512 give
  // 507. A negative value means it cannot fit, so no sector holds it.
  const int last = validBytes - static_cast<int>(filter.pattern.size());
  if (count <= 0) return 0;
  if (filter.pattern.empty() || last < 0) return count;
  const FilterBytes bytes = BytesOf(filter);
  const bool fold = filter.ignoreCase;
  switch (engine) {
#ifdef DEXLON_X86
    case MatchEngine::Avx2:
      // A caller can name this engine on any processor, and running AVX2 instructions without
      // support would fault.
      if (!__builtin_cpu_supports("avx2")) break;
      return FirstHoldingAvx2(bytes, fold, sectors, count, last);
    case MatchEngine::Sse2:
      return FirstHoldingSse2(bytes, fold, sectors, count, last);
#endif
    default:
      break;
  }
  return FirstHoldingPortable(bytes, fold, sectors, count, last);
}

int FirstSectorHoldingMatch(const MatchFilter& filter, const uint8_t* sectors, int count,
                            int validBytes) {
  return FirstSectorHoldingMatchWith(BestEngine(), filter, sectors, count, validBytes);
}

}  // namespace search

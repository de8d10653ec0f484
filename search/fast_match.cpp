#include "search/fast_match.h"

#include <cstring>

#include "search/byte_rarity.h"
#include "search/char_fold.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DEXLON_X86 1
#endif

namespace search {
namespace {

// How common a pattern byte makes a position: both cases count for a letter
// when case is ignored.
int Commonness(uint8_t b, bool ignoreCase) {
  if (ignoreCase && IsLetter(b)) return ByteCommonness(b) + ByteCommonness(OtherCase(b));
  return ByteCommonness(b);
}

bool Verify(const MatchFilter& f, const uint8_t* at) {
  const size_t length = f.pattern.size();
  if (!f.ignoreCase) return std::memcmp(at, f.pattern.data(), length) == 0;
  for (size_t k = 0; k < length; ++k)
    if (FoldCase(at[k]) != static_cast<uint8_t>(f.pattern[k])) return false;
  return true;
}

// Starting positions 0 .. last, checked one by one: memchr finds the rarest
// byte when case counts.
bool HoldsPortable(const MatchFilter& f, const uint8_t* sector, int last) {
  if (!f.ignoreCase) {
    const uint8_t* from = sector + f.first;
    const uint8_t* end = from + last + 1;
    while (from < end) {
      const void* hit = std::memchr(from, f.firstByte, static_cast<size_t>(end - from));
      if (!hit) return false;
      const uint8_t* at = static_cast<const uint8_t*>(hit);
      if (Verify(f, at - f.first)) return true;
      from = at + 1;
    }
    return false;
  }
  for (int i = 0; i <= last; ++i) {
    uint8_t b = sector[i + f.first];
    if ((b == f.firstByte || b == f.firstOther) && Verify(f, sector + i)) return true;
  }
  return false;
}

// The candidates of one block of positions from `base` on: bit k stands for
// position base + k. Only positions up to `last` count.
template <typename Mask>
bool VerifyCandidates(const MatchFilter& f, const uint8_t* sector, int base, int last, Mask mask) {
  constexpr int Width = static_cast<int>(8 * sizeof(Mask));
  if (last - base + 1 < Width) mask &= static_cast<Mask>((Mask{1} << (last - base + 1)) - 1);
  while (mask != 0) {
    int bit = __builtin_ctzll(static_cast<unsigned long long>(mask));
    if (Verify(f, sector + base + bit)) return true;
    mask &= static_cast<Mask>(mask - 1);
  }
  return false;
}

#ifdef DEXLON_X86

template <bool Fold>
bool HoldsSse2(const MatchFilter& f, const uint8_t* sector, int last) {
  const __m128i a1 = _mm_set1_epi8(static_cast<char>(f.firstByte));
  const __m128i b1 = _mm_set1_epi8(static_cast<char>(f.firstOther));
  const __m128i a2 = _mm_set1_epi8(static_cast<char>(f.secondByte));
  const __m128i b2 = _mm_set1_epi8(static_cast<char>(f.secondOther));
  for (int i = 0; i <= last; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sector + i + f.first));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sector + i + f.second));
    __m128i m1 = _mm_cmpeq_epi8(x, a1);
    __m128i m2 = _mm_cmpeq_epi8(y, a2);
    if constexpr (Fold) {
      m1 = _mm_or_si128(m1, _mm_cmpeq_epi8(x, b1));
      m2 = _mm_or_si128(m2, _mm_cmpeq_epi8(y, b2));
    }
    auto mask = static_cast<uint16_t>(_mm_movemask_epi8(_mm_and_si128(m1, m2)));
    if (mask != 0 && VerifyCandidates(f, sector, i, last, mask)) return true;
  }
  return false;
}

template <bool Fold>
__attribute__((target("avx2"))) bool HoldsAvx2(const MatchFilter& f, const uint8_t* sector,
                                               int last) {
  const __m256i a1 = _mm256_set1_epi8(static_cast<char>(f.firstByte));
  const __m256i b1 = _mm256_set1_epi8(static_cast<char>(f.firstOther));
  const __m256i a2 = _mm256_set1_epi8(static_cast<char>(f.secondByte));
  const __m256i b2 = _mm256_set1_epi8(static_cast<char>(f.secondOther));
  for (int i = 0; i <= last; i += 32) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sector + i + f.first));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sector + i + f.second));
    __m256i m1 = _mm256_cmpeq_epi8(x, a1);
    __m256i m2 = _mm256_cmpeq_epi8(y, a2);
    if constexpr (Fold) {
      m1 = _mm256_or_si256(m1, _mm256_cmpeq_epi8(x, b1));
      m2 = _mm256_or_si256(m2, _mm256_cmpeq_epi8(y, b2));
    }
    auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(m1, m2)));
    if (mask != 0 && VerifyCandidates(f, sector, i, last, mask)) return true;
  }
  return false;
}

#endif

}  // namespace

MatchFilter PrepareFilter(const std::string& pattern, bool ignoreCase) {
  MatchFilter f;
  f.ignoreCase = ignoreCase;
  f.pattern = pattern;
  if (ignoreCase)
    for (char& c : f.pattern) c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
  const int length = static_cast<int>(f.pattern.size());
  auto at = [&](int k) { return static_cast<uint8_t>(f.pattern[static_cast<size_t>(k)]); };
  auto rarer = [&](int k, int than) {
    return Commonness(at(k), ignoreCase) < Commonness(at(than), ignoreCase);
  };
  for (int k = 1; k < length; ++k)
    if (rarer(k, f.first)) f.first = k;
  // The second byte: the rarest of another value; a pattern of one value
  // repeated is filtered on its two ends.
  f.second = -1;
  for (int k = 0; k < length; ++k)
    if (at(k) != at(f.first) && (f.second < 0 || rarer(k, f.second))) f.second = k;
  if (f.second < 0) f.second = f.first == 0 ? length - 1 : 0;
  f.firstByte = at(f.first);
  f.secondByte = at(f.second);
  f.firstOther = ignoreCase ? OtherCase(f.firstByte) : f.firstByte;
  f.secondOther = ignoreCase ? OtherCase(f.secondByte) : f.secondByte;
  return f;
}

MatchEngine BestEngine() {
#ifdef DEXLON_X86
  static const MatchEngine best =
      __builtin_cpu_supports("avx2") ? MatchEngine::Avx2 : MatchEngine::Sse2;
  return best;
#else
  return MatchEngine::Portable;
#endif
}

bool SectorHoldsMatchWith(MatchEngine engine, const MatchFilter& filter, const uint8_t* sector,
                          int validBytes) {
  const int last = validBytes - static_cast<int>(filter.pattern.size());
  if (filter.pattern.empty() || last < 0) return false;
  switch (engine) {
#ifdef DEXLON_X86
    case MatchEngine::Avx2:
      if (!__builtin_cpu_supports("avx2")) break;
      return filter.ignoreCase ? HoldsAvx2<true>(filter, sector, last)
                               : HoldsAvx2<false>(filter, sector, last);
    case MatchEngine::Sse2:
      return filter.ignoreCase ? HoldsSse2<true>(filter, sector, last)
                               : HoldsSse2<false>(filter, sector, last);
#endif
    default:
      break;
  }
  return HoldsPortable(filter, sector, last);
}

bool SectorHoldsMatch(const MatchFilter& filter, const uint8_t* sector, int validBytes) {
  return SectorHoldsMatchWith(BestEngine(), filter, sector, validBytes);
}

}  // namespace search

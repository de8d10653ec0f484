#include <algorithm>
#include <array>
#include <vector>

#include "search/char_fold.h"
#include "search/fast_match.h"

namespace search {
namespace {

// Where the pairs of filter bytes are counted: a few stretches spread over
// the sample, so a sample that starts with something unlike the rest (a
// boot sector, a run of zeros) does not decide alone.
constexpr size_t Stretches = 8;
constexpr size_t StretchBytes = 4096;
// How many byte positions the counting may look at in all: a few
// milliseconds at most, once per choice.
constexpr uint64_t CountingBudget = 8u << 20;

struct Stretch {
  const uint8_t* bytes;
  size_t length;
};

std::vector<Stretch> StretchesOf(const uint8_t* sample, size_t bytes) {
  std::vector<Stretch> stretches;
  if (bytes <= Stretches * StretchBytes) {
    stretches.push_back({sample, bytes});
    return stretches;
  }
  const size_t step = bytes / Stretches;
  for (size_t k = 0; k < Stretches; ++k) stretches.push_back({sample + k * step, StretchBytes});
  return stretches;
}

// How often the pattern's bytes at offsets i and j both agree with the data
// at a starting position of the stretches, counting no further than `limit`.
uint64_t PairCount(const std::vector<Stretch>& stretches, const MatchFilter& f, int i, int j,
                   uint64_t limit, uint64_t& budget) {
  const auto a = static_cast<uint8_t>(f.pattern[static_cast<size_t>(i)]);
  const auto b = static_cast<uint8_t>(f.pattern[static_cast<size_t>(j)]);
  const size_t length = f.pattern.size();
  uint64_t count = 0;
  for (const Stretch& s : stretches) {
    if (s.length < length) continue;
    const size_t positions = s.length - length + 1;
    budget -= std::min<uint64_t>(budget, positions);
    for (size_t p = 0; p < positions; ++p) {
      const uint8_t x = f.ignoreCase ? FoldCase(s.bytes[p + static_cast<size_t>(i)])
                                     : s.bytes[p + static_cast<size_t>(i)];
      if (x != a) continue;
      const uint8_t y = f.ignoreCase ? FoldCase(s.bytes[p + static_cast<size_t>(j)])
                                     : s.bytes[p + static_cast<size_t>(j)];
      if (y == b && ++count > limit) return count;
    }
  }
  return count;
}

void Take(MatchFilter& f, int first, int second) {
  auto at = [&](int k) { return static_cast<uint8_t>(f.pattern[static_cast<size_t>(k)]); };
  f.first = first;
  f.second = second;
  f.firstByte = at(first);
  f.secondByte = at(second);
  f.firstOther = f.ignoreCase ? OtherCase(f.firstByte) : f.firstByte;
  f.secondOther = f.ignoreCase ? OtherCase(f.secondByte) : f.secondByte;
}

}  // namespace

MatchFilter PrepareFilter(const std::string& pattern, bool ignoreCase, const uint8_t* sample,
                          size_t sampleBytes) {
  MatchFilter f = PrepareFilter(pattern, ignoreCase);
  const int length = static_cast<int>(f.pattern.size());
  if (length < 2 || !sample || sampleBytes < static_cast<size_t>(length)) return f;
  std::array<uint64_t, 256> often{};
  for (size_t k = 0; k < sampleBytes; ++k) ++often[ignoreCase ? FoldCase(sample[k]) : sample[k]];
  auto byteAt = [&](int k) { return static_cast<uint8_t>(f.pattern[static_cast<size_t>(k)]); };
  // Every pair of offsets, the likeliest few to be rare first: by how often
  // their bytes occur alone, the table's own choice first among equals.
  struct Pair {
    int i, j;
    uint64_t estimate;
  };
  std::vector<Pair> pairs;
  for (int i = 0; i < length; ++i)
    for (int j = i + 1; j < length; ++j)
      pairs.push_back({i, j, often[byteAt(i)] * often[byteAt(j)]});
  const auto tableChoice = [&](const Pair& p) {
    return (p.i == f.first && p.j == f.second) || (p.i == f.second && p.j == f.first);
  };
  std::stable_sort(pairs.begin(), pairs.end(), [&](const Pair& x, const Pair& y) {
    if (x.estimate != y.estimate) return x.estimate < y.estimate;
    return tableChoice(x) && !tableChoice(y);
  });
  // The bytes' counts say how rare a pair would be if the bytes fell
  // independently; periodic data (ABAB...) makes some pairs agree
  // everywhere and others nowhere, so the pairs are counted in the data
  // itself, the rarest kept.
  const std::vector<Stretch> stretches = StretchesOf(sample, sampleBytes);
  uint64_t positions = 0;
  for (const Stretch& s : stretches) positions += s.length;
  uint64_t budget = CountingBudget, best = UINT64_MAX;
  const Pair* chosen = nullptr;
  for (const Pair& p : pairs) {
    // Scaled to the counted positions, an estimate far above the best found
    // cannot be expected to beat it.
    const uint64_t expected = p.estimate / sampleBytes * positions / sampleBytes;
    if (chosen && (best == 0 || expected > 4 * best + 16 || budget == 0)) break;
    const uint64_t count = PairCount(stretches, f, p.i, p.j, best, budget);
    if (count < best) {
      best = count;
      chosen = &p;
    }
  }
  if (!chosen || tableChoice(*chosen)) return f;
  // The rarer of the two first: the portable engine looks for it alone.
  const bool swap = often[byteAt(chosen->j)] < often[byteAt(chosen->i)];
  Take(f, swap ? chosen->j : chosen->i, swap ? chosen->i : chosen->j);
  return f;
}

}  // namespace search

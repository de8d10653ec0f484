#include "search/filter_choice.h"

#include <algorithm>
#include <array>
#include <vector>

#include "search/byte_rarity.h"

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

bool Takes(const PatternBytes& p, int k, uint8_t b) {
  return b == p.bytes[k] || b == p.other[k];
}

// How often the pattern's positions i and j both take the data at a
// starting position of the stretches, counting no further than `limit`.
uint64_t PairCount(const std::vector<Stretch>& stretches, const PatternBytes& p, int i, int j,
                   uint64_t limit, uint64_t& budget) {
  const auto length = static_cast<size_t>(p.length);
  uint64_t count = 0;
  for (const Stretch& s : stretches) {
    if (s.length < length) continue;
    const size_t positions = s.length - length + 1;
    budget -= std::min<uint64_t>(budget, positions);
    for (size_t at = 0; at < positions; ++at)
      if (Takes(p, i, s.bytes[at + static_cast<size_t>(i)]) &&
          Takes(p, j, s.bytes[at + static_cast<size_t>(j)]) && ++count > limit)
        return count;
  }
  return count;
}

// How common a position makes a candidate: both its bytes count.
int Commonness(const PatternBytes& p, int k) {
  const int mine = ByteCommonness(p.bytes[k]);
  return p.other[k] == p.bytes[k] ? mine : mine + ByteCommonness(p.other[k]);
}

}  // namespace

FilterPositions TableFilterPositions(const PatternBytes& p) {
  FilterPositions f;
  for (int k = 1; k < p.length; ++k)
    if (Commonness(p, k) < Commonness(p, f.first)) f.first = k;
  f.second = -1;
  for (int k = 0; k < p.length; ++k)
    if (p.bytes[k] != p.bytes[f.first] &&
        (f.second < 0 || Commonness(p, k) < Commonness(p, f.second)))
      f.second = k;
  if (f.second < 0) f.second = f.first == 0 ? p.length - 1 : 0;
  if (f.second < 0) f.second = 0;  // an empty pattern matches nothing anyway
  return f;
}

FilterPositions SampledFilterPositions(const PatternBytes& p, const uint8_t* sample,
                                       size_t sampleBytes) {
  const FilterPositions table = TableFilterPositions(p);
  const int length = p.length;
  if (length < 2 || !sample || sampleBytes < static_cast<size_t>(length)) return table;
  std::array<uint64_t, 256> count{};
  for (size_t k = 0; k < sampleBytes; ++k) ++count[sample[k]];
  auto often = [&](int k) {
    return count[p.bytes[k]] + (p.other[k] != p.bytes[k] ? count[p.other[k]] : 0);
  };
  // Every pair of positions, the likeliest few to be rare first: by how
  // often their bytes occur alone, the table's own choice first among equals.
  struct Pair {
    int i, j;
    uint64_t estimate;
  };
  std::vector<Pair> pairs;
  for (int i = 0; i < length; ++i)
    for (int j = i + 1; j < length; ++j) pairs.push_back({i, j, often(i) * often(j)});
  const auto tableChoice = [&](const Pair& x) {
    return (x.i == table.first && x.j == table.second) ||
           (x.i == table.second && x.j == table.first);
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
  for (const Pair& x : pairs) {
    // Scaled to the counted positions, an estimate far above the best found
    // cannot be expected to beat it.
    const uint64_t expected = x.estimate / sampleBytes * positions / sampleBytes;
    if (chosen && (best == 0 || expected > 4 * best + 16 || budget == 0)) break;
    const uint64_t agreed = PairCount(stretches, p, x.i, x.j, best, budget);
    if (agreed < best) {
      best = agreed;
      chosen = &x;
    }
  }
  if (!chosen || tableChoice(*chosen)) return table;
  const bool swap = often(chosen->j) < often(chosen->i);
  return {swap ? chosen->j : chosen->i, swap ? chosen->i : chosen->j};
}

}  // namespace search

// The loop that every vector engine of the fast match runs, over the
// registers of its width: the filter bytes broadcast, then for each block
// of starting positions two loads, the compares (both cases when folding)
// and one mask of the positions where both bytes agree; a candidate is then
// compared in full.
//
// Everything here has internal linkage on purpose: the AVX2 engine's file
// is compiled for AVX2 and must not lend its copies of these functions to
// code that runs on processors without it. For the same reason the loop
// sees the filter as plain bytes (FilterBytes), no library types.
#pragma once

#include <cstdint>

#include "search/filter_bytes.h"

namespace search {
namespace {

constexpr int LoopSectorBytes = 512;

__attribute__((always_inline)) inline uint8_t LoopFold(uint8_t b) {
  return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b;
}

// The full comparison at a candidate, call-free, so the filter's registers
// survive it.
template <bool Fold>
__attribute__((always_inline)) inline bool VerifyAt(const FilterBytes& f, const uint8_t* at) {
  for (int k = 0; k < f.length; ++k) {
    const uint8_t b = Fold ? LoopFold(at[k]) : at[k];
    if (b != f.pattern[k]) return false;
  }
  return true;
}

// The candidates of one block of positions from `base` on: bit k stands for
// position base + k. Only positions up to `last` count.
template <bool Fold, typename Mask>
__attribute__((always_inline)) inline bool VerifyCandidates(const FilterBytes& f,
                                                            const uint8_t* sector, int base,
                                                            int last, Mask mask) {
  constexpr int Width = static_cast<int>(8 * sizeof(Mask));
  if (last - base + 1 < Width) mask &= static_cast<Mask>((Mask{1} << (last - base + 1)) - 1);
  while (mask != 0) {
    const int bit = __builtin_ctz(static_cast<unsigned>(mask));
    if (VerifyAt<Fold>(f, sector + base + bit)) return true;
    mask &= static_cast<Mask>(mask - 1);
  }
  return false;
}

// The positions of one block where both filter bytes agree, as a mask.
template <typename Lanes, bool Fold>
struct BlockFilter {
  using Vector = typename Lanes::Vector;
  Vector a1, b1, a2, b2;
  int first, second;

  explicit BlockFilter(const FilterBytes& f)
      : a1(Lanes::Splat(f.firstByte)),
        b1(Lanes::Splat(f.firstOther)),
        a2(Lanes::Splat(f.secondByte)),
        b2(Lanes::Splat(f.secondOther)),
        first(f.first),
        second(f.second) {}

  __attribute__((always_inline)) Vector Agree(const uint8_t* block) const {
    const Vector x = Lanes::Load(block + first);
    const Vector y = Lanes::Load(block + second);
    Vector m1 = Lanes::Equal(x, a1);
    Vector m2 = Lanes::Equal(y, a2);
    if constexpr (Fold) {
      m1 = Lanes::Either(m1, Lanes::Equal(x, b1));
      m2 = Lanes::Either(m2, Lanes::Equal(y, b2));
    }
    return Lanes::Both(m1, m2);
  }
};

template <typename Lanes, bool Fold>
__attribute__((always_inline)) inline int FirstHoldingVector(const FilterBytes& f,
                                                             const uint8_t* sectors, int count,
                                                             int last) {
  const BlockFilter<Lanes, Fold> filter(f);
  constexpr int Width = Lanes::Width;
  for (int s = 0; s < count; ++s) {
    const uint8_t* sector = sectors + s * LoopSectorBytes;
    // Two blocks a turn: one test of both masks for the common case of
    // neither holding a candidate.
    for (int i = 0; i <= last; i += 2 * Width) {
      const auto low = filter.Agree(sector + i);
      const auto high = filter.Agree(sector + i + Width);
      if (Lanes::Bits(Lanes::Either(low, high)) == 0) continue;
      if (VerifyCandidates<Fold>(f, sector, i, last, Lanes::Bits(low))) return s;
      if (i + Width <= last &&
          VerifyCandidates<Fold>(f, sector, i + Width, last, Lanes::Bits(high)))
        return s;
    }
  }
  return count;
}

}  // namespace
}  // namespace search

// The fast match's filter as plain bytes, and the engines that run it.
// Internal to the fast match (fast_match.cpp and its AVX2 engine).
#pragma once

#include <cstdint>

namespace search {

struct FilterBytes {
  const uint8_t* pattern;  // folded when ignoring case
  int length;
  int first, second;  // offsets in the pattern of the two filter bytes
  uint8_t firstByte, firstOther, secondByte, secondOther;
};

// The index of the first of `count` sectors holding a match starting at
// positions 0 .. last, or count. `fold`: the pattern is folded, case ignored.
int FirstHoldingAvx2(const FilterBytes& filter, bool fold, const uint8_t* sectors, int count,
                     int last);

}  // namespace search

// How two bytes compare in a search: equal, or with IgnoreCase equal after
// folding the 26 letters a-z to A-Z. Bytes 128-255 (accented letters
// included) and every other byte are never folded.
#pragma once

#include <cstdint>

namespace search {

constexpr uint8_t FoldCase(uint8_t b) {
  return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b;
}

constexpr bool IsLetter(uint8_t b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// The other case of a letter; any other byte is its own.
constexpr uint8_t OtherCase(uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 'a' + 'A');
  if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>(b - 'A' + 'a');
  return b;
}

// With the IgnoreCase in force now.
bool CharsEqual(uint8_t a, uint8_t b);

}  // namespace search

/*
 * Turns typed hex digits into the bytes to search for, taking two characters at a time and passing
 * over blanks between pairs.
 */
#include "search/hex_pattern.h"

namespace search {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

HexPatternRead ReadHexPattern(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // A pair split by a blank ("4 1") is two halves, not a byte.
    if (i + 1 >= text.size()) return HexPatternRead::Malformed;
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    // Pairs read earlier stay in `bytes`: "0A 1G" is Malformed but leaves one byte, so the result
    // must be checked first.
    if (high < 0 || low < 0) return HexPatternRead::Malformed;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return bytes.empty() ? HexPatternRead::NoPairs : HexPatternRead::Bytes;
}

}  // namespace search

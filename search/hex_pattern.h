// The F6 text read as bytes: pairs of hex digits, blanks between pairs
// allowed but not needed ("0A1F" is "0A 1F").
#pragma once

#include <string>

namespace search {

enum class HexPatternRead {
  Bytes,      // every pair read
  NoPairs,    // only blanks: nothing to search
  Malformed,  // a character that is no hex digit, or a digit without its pair
};

// Reads `text` into `bytes` (emptied first).
HexPatternRead ReadHexPattern(const std::string& text, std::string& bytes);

}  // namespace search

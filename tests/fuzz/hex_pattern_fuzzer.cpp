// The F6 text on any input: ReadHexPattern against a plain reading of the
// rule (blanks skipped, then two hex digits make a byte), and bytes written
// out as pairs, with or without blanks, read back as themselves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "search/hex_pattern.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The rule, read the simplest way: nullopt-like false when malformed.
bool Reference(const std::string& text, std::string& bytes) {
  bytes.clear();
  std::string digits;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      if (digits.size() % 2) return false;  // a blank inside a pair
      continue;
    }
    if (Digit(text[i]) < 0) return false;
    digits += text[i];
  }
  if (digits.size() % 2) return false;
  for (size_t i = 0; i < digits.size(); i += 2)
    bytes += static_cast<char>(Digit(digits[i]) * 16 + Digit(digits[i + 1]));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string bytes, expected;
  search::HexPatternRead read = search::ReadHexPattern(text, bytes);
  const bool wellFormed = Reference(text, expected);
  if (!wellFormed) {
    FUZZ_CHECK(read == search::HexPatternRead::Malformed, "a malformed text was taken");
  } else if (expected.empty()) {
    FUZZ_CHECK(read == search::HexPatternRead::NoPairs, "a text of blanks gave a pattern");
  } else {
    FUZZ_CHECK(read == search::HexPatternRead::Bytes && bytes == expected,
               "pairs read as other bytes");
  }
  // Any bytes, written as pairs, read back.
  for (bool blanks : {false, true}) {
    std::string written;
    for (unsigned char b : text) {
      char pair[4];
      std::snprintf(pair, sizeof pair, blanks ? "%02x " : "%02X", b);
      written += pair;
    }
    std::string back;
    search::HexPatternRead again = search::ReadHexPattern(written, back);
    FUZZ_CHECK(text.empty() ? again == search::HexPatternRead::NoPairs : back == text,
               "bytes written as pairs read back otherwise");
  }
  return 0;
}

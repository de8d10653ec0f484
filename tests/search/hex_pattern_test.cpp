#include "search/hex_pattern.h"

#include <gtest/gtest.h>

namespace {

using search::HexPatternRead;

TEST(HexPattern, PairsWithAndWithoutBlanks) {
  struct Case {
    const char* text;
    HexPatternRead read;
    std::string bytes;
  } cases[] = {
      {"41 42 43", HexPatternRead::Bytes, "ABC"},
      {"414243", HexPatternRead::Bytes, "ABC"},
      {"  0a1F  3b ", HexPatternRead::Bytes, "\x0A\x1F\x3B"},
      {"00 FF", HexPatternRead::Bytes, std::string("\x00\xFF", 2)},
      {"   ", HexPatternRead::NoPairs, ""},
      {"", HexPatternRead::NoPairs, ""},
      {"4", HexPatternRead::Malformed, ""},      // a digit without its pair
      {"41 4", HexPatternRead::Malformed, ""},   // the same at the end
      {"4 1", HexPatternRead::Malformed, ""},    // a pair split by a blank
      {"4G", HexPatternRead::Malformed, ""},     // not a hex digit
      {"0x41", HexPatternRead::Malformed, ""},   // no prefixes
      {"41,42", HexPatternRead::Malformed, ""},  // blanks separate, nothing else
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string bytes = "left over";
    EXPECT_EQ(search::ReadHexPattern(c.text, bytes), c.read);
    if (c.read == HexPatternRead::Bytes) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
}

TEST(HexPattern, TheLongestTextGivesTwentySevenBytes) {
  std::string text;
  for (int i = 0; i < 27; ++i) text += "AB";
  text += " ";  // 55 characters, the field's length
  std::string bytes;
  ASSERT_EQ(search::ReadHexPattern(text, bytes), HexPatternRead::Bytes);
  EXPECT_EQ(bytes, std::string(27, '\xAB'));
}

}  // namespace

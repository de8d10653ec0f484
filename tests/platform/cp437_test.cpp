#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Typed text comes back to the byte whose glyph was shown: no glyph of the
// table stands for two bytes. Control bytes and 7Fh are pictures on screen
// only: typing their pictures gives nothing (00h is a blank, typed as a space).
TEST(Cp437, EveryShownGlyphTypesBackAsItsByte) {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<uint8_t>(b);
    std::optional<uint8_t> back = platform::UnicodeToCp437(platform::Cp437ToUnicode(byte));
    if (b == 0)
      EXPECT_EQ(back, ' ');
    else if (b < 0x20 || b == 0x7F)
      EXPECT_FALSE(back) << "byte " << b;
    else
      EXPECT_EQ(back, byte) << "byte " << b;
  }
}

TEST(Cp437, DecodeUtf8TakesWholeCharactersAndPassesOverBrokenBytes) {
  struct Row {
    const char* what;
    std::string text;
    std::u32string expected;  // U+FFFD stands for a byte passed over
  };
  const Row rows[] = {
      {"ASCII", "aZ", U"aZ"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE2\x96\x91x", U"\u2591x"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a lone continuation byte",
       "\x80"
       "a",
       U"\uFFFDa"},
      {"a cut sequence at the end", "a\xE2\x96", U"a\uFFFD\uFFFD"},
      {"a lead without its continuation",
       "\xC3"
       "a",
       U"\uFFFDa"},
      {"an invalid lead", "\xFF\xFE", U"\uFFFD\uFFFD"},
  };
  for (const Row& r : rows) {
    std::u32string got;
    for (size_t i = 0; i < r.text.size();) {
      size_t before = i;
      std::optional<char32_t> cp = platform::DecodeUtf8(r.text, i);
      ASSERT_GT(i, before) << r.what;
      got += cp ? *cp : U'\uFFFD';
    }
    EXPECT_EQ(got, r.expected) << r.what;
  }
}

}  // namespace

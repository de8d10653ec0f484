// The forms of a text in UTF-8 and UTF-16, their other-case bytes, the
// escapes for characters the keyboard lacks, and the vector search against
// the plain one on data made to trip it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/encoded_pattern.h"
#include "search/fast_match.h"

namespace {

using search::EncodedPattern;
using search::EncodeText;
using search::TypedTextToUnicode;

std::vector<uint8_t> Of(std::initializer_list<int> bytes) {
  std::vector<uint8_t> v;
  for (int b : bytes) v.push_back(static_cast<uint8_t>(b));
  return v;
}

TEST(EncodedPattern, TypedTextAndEscapes) {
  EXPECT_EQ(TypedTextToUnicode("caf\x82"), U"caf\u00E9");  // 82h is é in code page 437
  EXPECT_EQ(TypedTextToUnicode("\\u{20AC}5"), U"\u20AC5");
  EXPECT_EQ(TypedTextToUnicode("\\u{1F600}"), U"\U0001F600");
  EXPECT_EQ(TypedTextToUnicode("a\\b\\u{}"), U"a\\b\\u{}");  // no escapes: themselves
  EXPECT_EQ(TypedTextToUnicode("\\u{110000}"), U"");         // beyond Unicode
  EXPECT_EQ(TypedTextToUnicode("\\u{D800}"), U"");           // a lone surrogate
}

TEST(EncodedPattern, TheThreeFormsWithTheirOtherCase) {
  const std::vector<EncodedPattern> forms = EncodeText(U"C\u00E9", true);
  ASSERT_EQ(forms.size(), 3u);
  EXPECT_STREQ(forms[0].encoding, "UTF-8");
  EXPECT_EQ(forms[0].bytes, Of({'C', 0xC3, 0xA9}));
  EXPECT_EQ(forms[0].other, Of({'c', 0xC3, 0x89}));  // É is C3 89
  EXPECT_STREQ(forms[1].encoding, "UTF-16LE");
  EXPECT_EQ(forms[1].bytes, Of({'C', 0, 0xE9, 0}));
  EXPECT_EQ(forms[1].other, Of({'c', 0, 0xC9, 0}));
  EXPECT_STREQ(forms[2].encoding, "UTF-16BE");
  EXPECT_EQ(forms[2].bytes, Of({0, 'C', 0, 0xE9}));
  // Case counting: the other bytes are the bytes themselves; × and ÷ are
  // no letters.
  const std::vector<EncodedPattern> exact = EncodeText(U"a\u00D7", false);
  EXPECT_EQ(exact[1].other, exact[1].bytes);
  EXPECT_EQ(EncodeText(U"\u00D7", true)[1].other, Of({0xD7, 0}));
  // Beyond the BMP, UTF-16 takes a surrogate pair.
  EXPECT_EQ(EncodeText(U"\U0001F600", false)[1].bytes, Of({0x3D, 0xD8, 0x00, 0xDE}));
}

// The vector search and the plain one agree everywhere, near the ends of
// the data included, on data full of near misses.
TEST(EncodedPattern, VectorAndPlainSearchAgree) {
  std::mt19937 random(7);
  for (const std::u32string& text : {std::u32string(U"ab"), std::u32string(U"aBa"),
                                     std::u32string(U"\u00E9t\u00E9"), std::u32string(U"x")}) {
    for (bool ignoreCase : {false, true}) {
      std::vector<EncodedPattern> forms = EncodeText(text, ignoreCase);
      std::vector<uint8_t> data(3000 + search::SearchTailBytes);
      const uint8_t alphabet[] = {'a', 'b', 'A', 'B', 't', 'T', 0xC3, 0xA9, 0x89, 0xE9, 0, 'x'};
      for (size_t i = 0; i < 3000; ++i) data[i] = alphabet[random() % sizeof alphabet];
      search::ChooseFilterPositions(forms, data.data(), 3000);
      for (const EncodedPattern& p : forms) {
        for (int64_t length : {int64_t{0}, int64_t{1}, int64_t{17}, int64_t{3000}}) {
          for (int64_t from = 0; from <= length; from += 7) {
            SCOPED_TRACE(std::string(p.encoding) + " length " + std::to_string(length) + " from " +
                         std::to_string(from));
            ASSERT_EQ(search::FindEncoded(p, data.data(), length, from),
                      search::FindEncodedPortable(p, data.data(), length, from));
          }
        }
      }
    }
  }
}

TEST(EncodedPattern, AMatchMustLieWhollyInTheData) {
  std::vector<EncodedPattern> forms = EncodeText(U"end", false);
  std::vector<uint8_t> data = {'x', 'e', 'n', 'd', 'e', 'n'};
  data.resize(data.size() + search::SearchTailBytes, 'd');  // past the end: never matched
  search::ChooseFilterPositions(forms, data.data(), 6);
  EXPECT_EQ(search::FindEncoded(forms[0], data.data(), 6, 0), 1);
  EXPECT_EQ(search::FindEncoded(forms[0], data.data(), 6, 2), -1);
}

// How many starting positions of the data the filter lets through.
int Candidates(const EncodedPattern& p, const std::vector<uint8_t>& data) {
  auto takes = [&](size_t k, uint8_t b) { return b == p.bytes[k] || b == p.other[k]; };
  const auto first = static_cast<size_t>(p.first), second = static_cast<size_t>(p.second);
  int n = 0;
  for (size_t i = 0; i + p.bytes.size() <= data.size(); ++i)
    n += takes(first, data[i + first]) && takes(second, data[i + second]);
  return n;
}

// The filter positions come from the data as the search within sectors
// chooses its own: on UTF-16LE text of ABAB... no form lets a position
// through, where a choice by single bytes (or the general table) lets a
// quarter of them through; the UTF-8 form gets the very positions F8 takes.
TEST(EncodedPattern, TheFilterPositionsComeFromTheData) {
  std::vector<uint8_t> data(64 * 512);
  for (size_t i = 0; i < data.size(); ++i) data[i] = i % 2 ? 0 : (i / 2) % 2 ? 'B' : 'A';
  for (bool ignoreCase : {false, true}) {
    const std::string text = ignoreCase ? "abababba" : "ABABABBA";
    SCOPED_TRACE(text);
    std::vector<EncodedPattern> forms = EncodeText(TypedTextToUnicode(text), ignoreCase);
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_GT(Candidates(forms[1], data), 64 * 100) << "the table's positions collapse here";
    search::ChooseFilterPositions(forms, data.data(), data.size());
    for (const EncodedPattern& p : forms) EXPECT_EQ(Candidates(p, data), 0) << p.encoding;
    const search::MatchFilter f8 =
        search::PrepareFilter(text, ignoreCase, data.data(), data.size());
    EXPECT_EQ(forms[0].first, f8.first);
    EXPECT_EQ(forms[0].second, f8.second);
  }
}

}  // namespace

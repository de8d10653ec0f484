#include "ui/screen_name.h"

#include <gtest/gtest.h>

#include "ui/file_selector.h"

namespace {

TEST(ScreenName, ShowsCodePage437TwinsAndPlaceholders) {
  const std::pair<std::string, std::string> cases[] = {
      {"report.txt", "REPORT.TXT"},
      {"Caf\xC3\xA9", "CAF\x82"},  // é has a glyph: 82h
      {"stra\xC3\x9F"
       "e",
       "STRA\xE1"
       "E"},                           // ß too (E1h), and stays as it is
      {"\xE4\xB8\xAD.txt", "?.TXT"},   // a character without a glyph
      {"bad\xFF\xC3", "BAD??"},        // bytes that are not UTF-8
      {"tab\there\x7F", "TAB?HERE?"},  // control characters never reach the screen
      {"", ""},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(ui::ScreenName(name), shown) << name;
}

TEST(ListName, FitsFourteenCellsAndMarksACutName) {
  const struct {
    std::string name;
    bool isDir;
    std::string line;
  } cases[] = {
      {"a.txt", false, "A.TXT         "},
      {"abcdefghijklmn", false, "ABCDEFGHIJKLMN"},
      {"abcdefghijklmno", false, "ABCDEFGHIJKLM\x10"},
      {"..", true, "<..>          "},
      {"abcdefghijkl", true, "<ABCDEFGHIJKL>"},
      {"abcdefghijklm", true, "<ABCDEFGHIJKL\x10"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::ListName(c.name, c.isDir), c.line) << c.name;
}

}  // namespace

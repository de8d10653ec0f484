// Ctrl-F on the real program: a text stored in UTF-8 at one sector and in
// UTF-16LE at another (both made by iconv), found in order with an accented
// letter and with the case ignored; a text across two sectors, which F8
// cannot find, shown where it starts with its rest painted after PgDn.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "config/colour_scheme.h"
#include "search/encoded_find.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"

namespace {

using platform::HeadlessHost;

// The bytes iconv makes of a UTF-8 text in another encoding.
std::vector<uint8_t> Iconv(const std::string& text, const char* to) {
  const std::string command = "printf '%s' '" + text + "' | iconv -f UTF-8 -t " + to;
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<uint8_t> bytes;
  if (!pipe) return bytes;
  for (int c; (c = fgetc(pipe)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  pclose(pipe);
  return bytes;
}

void Put(std::vector<uint8_t>& target, size_t at, const std::vector<uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), target.begin() + static_cast<std::ptrdiff_t>(at));
}

class EncodedSearch : public testing_support::EditorTest {
 protected:
  static uint8_t Found() { return config::RoleAttr(config::RoleFound); }
  // Ctrl-F for `text` from sector 0, answering the case question.
  void Find(const std::string& text, const char* answer) {
    host.Key("C-f").Key("C-e").Type(text).Key("Enter").Key("C-e").Key("Enter").Key(answer);
  }
};

// A typed é is taken (as its code page 437 byte, read back as the
// character), not dropped: "café" is not "caf", which would find cafeteria.
TEST_F(EncodedSearch, ATypedAccentIsPartOfTheText) {
  std::vector<uint8_t> bytes(6 * 512, '.');
  Put(bytes, 1 * 512 + 10, Iconv("cafeteria", "UTF-8"));
  Put(bytes, 4 * 512 + 30, Iconv("caf\xC3\xA9", "UTF-8"));
  std::string file = BytesFile("typed.bin", bytes);
  host.Pause(5);
  Find("caf\xC3\xA9", "n");
  host.Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 4);
    EXPECT_EQ(search::MatchOffset, 30);
  });
  Run({file});
}

TEST_F(EncodedSearch, Utf8ThenUtf16WithAnAccentAndTheCaseIgnored) {
  const std::vector<uint8_t> utf8 = Iconv("Caf\xC3\xA9 Cr\xC3\xA8me", "UTF-8");
  const std::vector<uint8_t> utf16 = Iconv("Caf\xC3\xA9 Cr\xC3\xA8me", "UTF-16LE");
  ASSERT_EQ(utf16.size(), 20u) << "iconv is not installed (libc-bin has it)";
  std::vector<uint8_t> bytes(10 * 512, '.');
  Put(bytes, 3 * 512 + 100, utf8);
  Put(bytes, 7 * 512 + 200, utf16);
  std::string file = BytesFile("cafe.bin", bytes);
  host.Pause(5);
  Find("CAF\\u{C9}", "y");  // "CAFÉ", the case ignored
  host.Check([] {
        EXPECT_EQ(sectors::CurrentSector, 3);
        EXPECT_EQ(search::MatchOffset, 100);
        EXPECT_STREQ(search::EncodedSearch.Encoding, "UTF-8");
        EXPECT_NE(HeadlessHost::ScreenText().find("Found in UTF-8"), std::string::npos);
      })
      .Pause(2100)
      .Check([=] {
        // "Café" is five bytes in UTF-8, from offset 100 (row 7, column 15).
        EXPECT_EQ(HeadlessHost::Attr(7, 15), Found());
        EXPECT_EQ(HeadlessHost::Attr(7, 23), Found());
        EXPECT_NE(HeadlessHost::Attr(7, 25), Found());
      })
      .Key("S-F8")
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 7);
        EXPECT_EQ(search::MatchOffset, 200);
        EXPECT_STREQ(search::EncodedSearch.Encoding, "UTF-16LE");
      })
      .Pause(2100)
      .Key("S-F8")
      .Check(
          [] { EXPECT_NE(HeadlessHost::ScreenText().find("Text NOT found."), std::string::npos); })
      .Key("Space")
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 7); })  // back where the repeat began
      // Counting the case, "CAFÉ" is in neither form.
      .Key("Home");
  Find("CAF\\u{C9}", "n");
  host.Check(
          [] { EXPECT_NE(HeadlessHost::ScreenText().find("Text NOT found."), std::string::npos); })
      .Keys("Space Esc y");
  Run({file});
}

TEST_F(EncodedSearch, ATextAcrossTwoSectors) {
  std::vector<uint8_t> bytes(120 * 512, '.');
  const std::string text = "crossing";
  Put(bytes, 99 * 512 + 509, std::vector<uint8_t>(text.begin(), text.end()));
  std::string file = BytesFile("across.bin", bytes);
  host.Pause(5)
      // F8 keeps a match within one sector, as it always has.
      .Keys("F8 C-e")
      .Type(text)
      .Keys("Enter C-e Enter C-e Enter n")
      .Check(
          [] { EXPECT_NE(HeadlessHost::ScreenText().find("Text NOT found."), std::string::npos); })
      .Key("Space");
  Find(text, "n");
  host.Check([] {
        EXPECT_EQ(sectors::CurrentSector, 99);
        EXPECT_EQ(search::MatchOffset, 509);
        EXPECT_NE(HeadlessHost::ScreenText().find("continues in the next sector"),
                  std::string::npos);
      })
      .Pause(2100)
      .Check([] {
        // Offsets 509-511: the last row, hex columns 17-22.
        EXPECT_EQ(HeadlessHost::Attr(24, 17), Found());
        EXPECT_EQ(HeadlessHost::Attr(24, 22), Found());
      })
      .Key("PgDn")
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 100);
        // "ssing": offsets 0-4 of sector 100 painted, 5 not.
        EXPECT_EQ(HeadlessHost::Attr(3, 7), Found());
        EXPECT_EQ(HeadlessHost::Attr(3, 15), Found());
        EXPECT_EQ(HeadlessHost::Attr(3, 56), Found());
        EXPECT_NE(HeadlessHost::Attr(3, 17), Found());
      })
      // Elsewhere and back: the rest is painted once only.
      .Keys("PgDn PgUp")
      .Check([] { EXPECT_NE(HeadlessHost::Attr(3, 7), Found()); })
      .Keys("Esc y");
  Run({file});
}

TEST_F(EncodedSearch, EscLeavesAbsentTextIsNotFoundAKeyStops) {
  std::string file = PatternFile("big.bin", 4 << 20);
  host.Pause(5)
      .Keys("C-f C-e")
      .Type("\\u{20AC}")  // €: in no pattern file
      .Key("Esc")
      .Check([] { EXPECT_EQ(search::LastSearchKind, search::SearchKind::None); })
      .Keys("C-f Enter C-e Enter n")
      .Check([] {
        EXPECT_NE(HeadlessHost::ScreenText().find("Text NOT found."), std::string::npos);
        EXPECT_EQ(search::LastSearchKind, search::SearchKind::Encoded);
      })
      .Key("Space")
      // A key typed during the scan stops it.
      .Keys("C-f Enter C-e Enter n x")
      .Check(
          [] { EXPECT_NE(HeadlessHost::ScreenText().find("Search ABORTED."), std::string::npos); })
      .Keys("Space Esc y");
  Run({file});
}

}  // namespace

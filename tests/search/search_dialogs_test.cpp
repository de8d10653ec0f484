// The F6 and F8 dialogs on the real program: their texts and fields, each
// way out with Esc, the replacement's length check, the two questions and
// the start sector.
#include <gtest/gtest.h>
#include <unistd.h>

#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "tests/search/search_fixture.h"
#include "tests/support/screen_golden.h"
#include "ui/windows.h"
#include "view/sector_fields.h"

namespace {

using platform::HeadlessHost;
using platform::ToneRecord;
using search_testing::FindTextKeys;
using search_testing::Plant;
using search_testing::Sectors;
using testing_support::Cells;
using testing_support::ExpectScreen;

const ToneRecord ClickTone{1000, 10};
const ToneRecord ChirpTone{1500, 100};
const ToneRecord BeepTone{975, 190};

class SearchDialogs : public testing_support::EditorTest {
 protected:
  std::string Target(int sectors = 8) { return BytesFile("dialogs.bin", Sectors(sectors, 0x2E)); }
};

TEST_F(SearchDialogs, TextDialogItsErrorAndItsQuestions) {
  std::string file = Target();
  host.Key("F8")
      .Check([] { ExpectScreen("search/screens/find_text.txt"); })
      .Type("hello")
      .Key("Enter")
      .Type("help")
      .Key("Enter")
      .Check([&] {
        ExpectScreen("search/screens/replace_text_error.txt");
        EXPECT_EQ(host.Tones(), std::vector<ToneRecord>(3, ChirpTone));
        // " Press any key " blinks on the bottom frame line.
        EXPECT_EQ(HeadlessHost::Attr(18, 46),
                  (config::RoleAttr(config::RoleHeadingOdd) + 128) % 256);
        host.ClearTones();
      })
      .Key("Space")  // any key: back to the replacement, the text kept
      .Check([] {
        EXPECT_EQ(Cells(13, 32, 6), "help  ");
        EXPECT_EQ(HeadlessHost::Line(18).find("Press any key"), std::string::npos);
      })
      .Key("End")
      .Type("s")
      .Key("Enter")
      .Key("Enter")
      .Check([] { ExpectScreen("search/screens/case_question.txt"); })
      // Only Y or N, in either case, answer; the rest is ignored.
      .Keys("x Enter Esc F1 A-y")
      .Check([] { EXPECT_EQ(Cells(15, 59, 1), " "); })
      .Key("n")
      .Check([] { ExpectScreen("search/screens/global_question.txt"); })
      .Keys("q y");
  // The scan then replaces nothing: the file holds no "hello".
  host.Pause(5).Check([] {
    EXPECT_EQ(search::IgnoreCase, false);
    EXPECT_EQ(search::GlobalReplace, true);
    EXPECT_EQ(search::ReplaceWanted, true);
    EXPECT_EQ(search::ReplaceText, "helps");
    EXPECT_EQ(Cells(12, 25, 31), "Text NOT found.  Press any key:");
  });
  Run({file});
}

TEST_F(SearchDialogs, HexDialogRefusesWhatIsNotPairsOfHexDigits) {
  std::string file = Target();
  host.Key("F6")
      .Check([] { ExpectScreen("search/screens/find_hex.txt"); })
      .Type("41 4")
      .Key("Enter")
      .Check([&] {
        // A click, and the text stays in the field to be mended.
        EXPECT_EQ(host.Tones(), std::vector<ToneRecord>{ClickTone});
        EXPECT_EQ(Cells(14, 12, 5), "41 4 ");
        EXPECT_EQ(HeadlessHost::Line(16).find("Start at sector:"), std::string::npos);
        EXPECT_TRUE(search::SearchPattern.empty());
      })
      .Key("End")
      .Type("2g")
      .Key("Enter")
      .Check([&] {
        EXPECT_EQ(host.Tones().size(), 2u);
        EXPECT_EQ(Cells(14, 12, 6), "41 42G");  // folded to upper case
      })
      .Keys("End BS")
      .Type("43")
      .Key("Enter")
      .Check([] {
        EXPECT_EQ(Cells(16, 12, 16), "Start at sector:");
        EXPECT_EQ(search::SearchPattern, "ABC");
        EXPECT_EQ(search::PatternText, "41 4243");
      })
      .Key("Esc");
  Run({file});
  EXPECT_EQ(search::LastSearchKind, search::SearchKind::None);  // no scan started
}

// A typed character with a glyph above 127 is its code page 437 byte in the
// F8 fields (café is not "caf", which would find cafeteria); one without a
// glyph clicks and leaves the field as it was.
TEST_F(SearchDialogs, TheTextFieldsTakeEveryCharacterWithAGlyph) {
  std::vector<uint8_t> bytes = Sectors(8, 0x2E);
  Plant(bytes, 1, 20, "cafeteria");
  Plant(bytes, 5, 40, "caf\x82 noir");
  std::string file = BytesFile("cafe.bin", bytes);
  host.Key("F8")
      .Type("caf\xC3\xA9")
      .Check([&] {
        EXPECT_EQ(Cells(12, 32, 5), "caf\xC3\xA9 ");
        EXPECT_TRUE(host.Tones().empty());
      })
      .Type("\xE2\x82\xAC")  // the euro sign: no glyph
      .Check([&] {
        EXPECT_EQ(host.Tones(), std::vector<ToneRecord>{ClickTone});
        EXPECT_EQ(Cells(12, 32, 5), "caf\xC3\xA9 ") << "nothing typed in its place";
        host.ClearTones();
      })
      .Key("Enter")
      .Type("th\xC3\xA9")
      .Check([] { EXPECT_EQ(Cells(13, 32, 4), "th\xC3\xA9 "); })
      .Keys("C-e Enter Enter n")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(search::SearchPattern, "caf\x82");
        EXPECT_EQ(sectors::CurrentSector, 5) << "not the cafeteria of sector 1";
      })
      .Keys("Esc y");
  Run({file});
}

// A name is UTF-8 to the file system, which a code page byte is not: a
// name field refuses a character above 127 with a click, never silently.
TEST_F(SearchDialogs, ANameFieldRefusesACharacterAboveAsciiWithAClick) {
  std::string file = Target();
  host.Key("F1")
      .Type("r\xC3\xA9")
      .Check([&] {
        EXPECT_EQ(host.Tones(), std::vector<ToneRecord>{ClickTone});
        EXPECT_EQ(search::SearchPattern, "");
      })
      .Key("Esc")
      .Keys("Esc y");
  Run({file});
}

// Either case answers the case question.
TEST(CaseQuestion, YAndNInEitherCase) {
  struct Case {
    const char* key;
    bool ignoreCase;
  } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    testing_support::ResetProgramState();
    testing_support::TempDir dir;
    testing_support::WriteBytes(dir / "case.bin", Sectors(2, '.'));
    HeadlessHost h;
    FindTextKeys(h, "q");
    h.Key(c.key).Check([&] { EXPECT_EQ(search::IgnoreCase, c.ignoreCase); });
    testing_support::RunProgram(h, {dir / "case.bin"});
    EXPECT_TRUE(h.ScriptDone());
  }
}

// Every Esc leaves the dialog without a scan; what was typed stays offered
// by the next dialog of the same kind.
TEST_F(SearchDialogs, EscAtEachFieldStartsNoScan) {
  struct Case {
    const char* what;
    const char* keys;  // after PgDn
  } cases[] = {
      {"F8 find field", "F8 a b c Esc"},
      {"F8 replacement field", "F8 a b c Enter Esc"},
      {"F8 start field", "F8 a b c Enter Enter 3 Esc"},
      {"F6 hex field", "F6 4 1 Esc"},
      {"F6 start field", "F6 4 1 Enter 3 Esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ResetProgramState();
    std::vector<uint8_t> bytes = Sectors(8, 0x2E);
    Plant(bytes, 2, 0, "abcA");
    std::string file = BytesFile("esc.bin", bytes);
    HeadlessHost h;
    h.Key("PgDn").Keys(c.keys).Pause(5).Check([&] {
      EXPECT_EQ(sectors::CurrentSector, 1);  // no scan moved it
      EXPECT_EQ(ui::OpenWindowCount(), 0);
      EXPECT_EQ(HeadlessHost::Line(12).find("NOT found"), std::string::npos);
    });
    testing_support::RunProgram(h, {file});
    EXPECT_TRUE(h.ScriptDone());
    EXPECT_EQ(search::LastSearchKind, search::SearchKind::None);
  }
}

// The scan starts at the typed sector, limited to the target; when nothing
// is found it comes back to the sector it started from.
TEST_F(SearchDialogs, StartSectorIsLimitedToTheTarget) {
  struct Case {
    const char* start;
    bool hex;
    int32_t found;  // every sector holds the text: the first searched is shown
  } cases[] = {
      {"", false, 0},
      {"3", false, 3},
      {"99999", false, 11},
      {"A", true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    testing_support::ResetProgramState();
    std::vector<uint8_t> bytes = Sectors(12, 0x2E);
    for (int s = 0; s < 12; ++s) Plant(bytes, s, 100, "needle");
    std::string file = BytesFile("start.bin", bytes);
    HeadlessHost h;
    if (c.hex) h.Key("S-F7");
    FindTextKeys(h, "needle", "", c.start);
    h.Key("n").Pause(5).Check([&] {
      EXPECT_EQ(sectors::CurrentSector, c.found);
      EXPECT_TRUE(search::MatchShown);
    });
    testing_support::RunProgram(h, {file});
    EXPECT_TRUE(h.ScriptDone());
  }
}

TEST_F(SearchDialogs, NotFoundComesBackToTheSectorOfTheCommand) {
  std::string file = Target(20);
  host.Keys("PgDn PgDn");
  FindTextKeys(host, "absent", "", "5");
  host.Key("n")
      .Check([&] {
        EXPECT_EQ(Cells(12, 25, 31), "Text NOT found.  Press any key:");
        EXPECT_EQ(host.Tones().back(), BeepTone);
        EXPECT_EQ(sectors::CurrentSector, 2);
      })
      .Pause(19000)
      .Check([] { EXPECT_NE(HeadlessHost::Line(12).find("NOT found"), std::string::npos); })
      .Pause(1500)  // 20 seconds: it closes by itself
      .Check([] {
        EXPECT_EQ(HeadlessHost::Line(12).find("NOT found"), std::string::npos);
        EXPECT_EQ(Cells(2, 27, 28), "Sector:        2 of       19");
        EXPECT_EQ(Cells(3, 7, 2), "2E");
      });
  Run({file});
}

// A dialog offers its previous pattern only after a scan of its own kind;
// the start field is the text F4 edits too.
TEST_F(SearchDialogs, WhatEachDialogOffersAgain) {
  std::string file = Target(8);
  // A pause after each answer: a key typed ahead would stop the scan.
  FindTextKeys(host, "one");
  host.Key("n")
      .Pause(5)
      .Key("Space")
      .Key("F8")
      .Check([] { EXPECT_EQ(Cells(12, 32, 4), "one "); })
      .Key("Esc");
  host.Key("F6").Type("41").Key("Enter").Key("C-e").Type("2").Key("Enter").Pause(5).Key("Space");
  host.Key("F6")
      .Check([] { EXPECT_EQ(Cells(14, 12, 3), "41 "); })
      .Key("Esc")
      .Key("F8")
      .Check([] {
        EXPECT_EQ(Cells(12, 32, 4), "    ");  // after F6: empty
        EXPECT_EQ(Cells(14, 32, 2), "2 ");    // the start typed in F6
      })
      .Key("Esc")
      .Key("F4")
      .Check([] { EXPECT_EQ(Cells(12, 45, 2), "2 "); })
      .Key("C-e")
      .Type("6")
      .Key("Enter")
      .Key("F6")
      .Type("41")
      .Key("Enter")
      .Check([] { EXPECT_EQ(Cells(16, 32, 2), "6 "); })
      .Key("Esc");
  Run({file});
}

// Every sector can be typed: the sector fields hold as many digits as the
// last sector has (a sparse file of 2^31 sectors: ten digits).
TEST_F(SearchDialogs, SectorFieldsHoldEveryDigitOfTheLastSector) {
  std::string file = dir / "terabyte.img";
  ASSERT_EQ(truncate(file.c_str(), 0), -1);  // not there yet
  ASSERT_EQ(testing_support::Run("truncate -s 1T '" + file + "'"), 0);
  FindTextKeys(host, "x", "", "2147483647");
  host.Key("n")
      .Pause(5)
      .Key("Space")
      .Pause(5)
      .Check([] {
        // Not found in the last sector alone: back at sector 0.
        EXPECT_EQ(view::StartSectorText, "2147483647");
        EXPECT_EQ(sectors::CurrentSector, 0);
      })
      .Key("F4")
      .Key("C-e")
      .Type("2147483646")
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(2, 26, 33), "Sector: 2147483646 of 2147483647 "); });
  Run({file});
}

}  // namespace

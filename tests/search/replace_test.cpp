// Replacing text, checked on the files themselves: one match at a time
// after a Y, every match in a global replacement, writes that fail or are
// declined, and settings no dialog confirmed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/config_block.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "tests/search/search_fixture.h"
#include "tests/support/screen_golden.h"
#include "ui/windows.h"

namespace {

using platform::HeadlessHost;
using search_testing::FindHexKeys;
using search_testing::FindTextKeys;
using search_testing::FoundOffsets;
using search_testing::Plant;
using search_testing::Sectors;
using testing_support::Cells;
using testing_support::ReadBytes;

class Replace : public testing_support::EditorTest {
 protected:
  // Sectors of dots with "abc" at the given places; `tail` bytes more make
  // a short last sector.
  std::string Target(const std::vector<std::pair<int, int>>& places, int sectors = 6,
                     int tail = 0) {
    expected = Sectors(sectors, '.');
    expected.resize(expected.size() + static_cast<size_t>(tail), '.');
    for (auto [sector, offset] : places) Plant(expected, sector, offset, "abc");
    path = BytesFile("target.bin", expected);
    return path;
  }
  // What the file must hold after "abc" at these places became `with`.
  void Replaced(const std::vector<std::pair<int, int>>& places, const std::string& with) {
    for (auto [sector, offset] : places) Plant(expected, sector, offset, with);
  }
  std::vector<uint8_t> expected;
  std::string path;
};

TEST_F(Replace, OneAtATimeOnlyAfterAnUpperCaseY) {
  Target({{1, 10}, {1, 200}, {1, 509}, {3, 0}});
  FindTextKeys(host, "abc", "XYZ");
  host.Keys("n n")
      .Check([] { testing_support::ExpectScreen("search/screens/replace_question.txt"); })
      .Key("Y")
      .Check([] {
        // ConfirmWrites is on: the write asks too.
        EXPECT_NE(HeadlessHost::Line(10).find("WRITE the Sector"), std::string::npos);
      })
      .Key("y")
      .Check([] {
        // The second match: the first shows replaced, in the dump's colours.
        EXPECT_EQ(Cells(3, 66, 3), "XYZ");
        EXPECT_EQ(FoundOffsets(), (std::vector<int>{200, 201, 202}));
      })
      .Key("y")  // lower case: no
      .Key("Y")
      .Key("y")
      .Pause(5)
      .Check([] {
        // Not global: the scan ends with the sector of the matches.
        EXPECT_EQ(sectors::CurrentSector, 1);
        EXPECT_TRUE(search::MatchShown);
      });
  Run({path});
  Replaced({{1, 10}, {1, 509}}, "XYZ");
  EXPECT_EQ(ReadBytes(path), expected);
}

// Every answer but an upper-case Y is a no, a click included.
TEST(ReplaceQuestion, OnlyAnUpperCaseYReplaces) {
  struct Case {
    const char* what;
    std::function<void(HeadlessHost&)> answer;
    bool replaced;
  } cases[] = {
      {"Y", [](HeadlessHost& h) { h.Key("Y").Key("y"); }, true},
      {"y", [](HeadlessHost& h) { h.Key("y"); }, false},
      {"N", [](HeadlessHost& h) { h.Key("N"); }, false},
      {"Esc", [](HeadlessHost& h) { h.Key("Esc"); }, false},
      {"Enter", [](HeadlessHost& h) { h.Key("Enter"); }, false},
      {"a click", [](HeadlessHost& h) { h.Click(7, 30); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ResetProgramState();
    testing_support::TempDir dir;
    std::vector<uint8_t> bytes = Sectors(3, '.');
    Plant(bytes, 2, 40, "abc");
    testing_support::WriteBytes(dir / "q.bin", bytes);
    HeadlessHost h;
    FindTextKeys(h, "abc", "XYZ");
    h.Keys("n n").Pause(5);  // a key typed ahead would stop the scan
    c.answer(h);
    h.Pause(5);
    testing_support::RunProgram(h, {dir / "q.bin"});
    EXPECT_TRUE(h.ScriptDone());
    if (c.replaced) Plant(bytes, 2, 40, "XYZ");
    EXPECT_EQ(testing_support::ReadBytes(dir / "q.bin"), bytes);
  }
}

// A write declined in the WRITE question leaves the sector as the target
// holds it: a later replacement in the same sector does not carry the
// declined bytes to the disk.
TEST_F(Replace, ADeclinedWriteIsNotCarriedAlong) {
  Target({{2, 10}, {2, 100}});
  FindTextKeys(host, "abc", "XYZ");
  host.Keys("n n")
      .Pause(5)
      .Keys("Y n")
      .Check([] { EXPECT_EQ(Cells(3, 27, 6), "616263"); })  // shown as it is on disk
      .Keys("Y y")
      .Pause(5);
  Run({path});
  Replaced({{2, 100}}, "XYZ");
  EXPECT_EQ(ReadBytes(path), expected);
}

// A global replacement asks nothing, even with ConfirmWrites on, replaces
// every match up to the last sector (the short one too, which stays short)
// and ends there; the next write that is not global asks again.
TEST_F(Replace, GlobalReplacementGoesToTheLastSector) {
  const std::vector<std::pair<int, int>> places = {{0, 0}, {0, 3}, {2, 509}, {513, 7}, {700, 60}};
  Target(places, 700, 100);  // sector 700 holds 100 bytes
  FindTextKeys(host, "abc", "XYZ");
  host.Keys("n y")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(config::ConfirmWrites);  // on again after each write
        EXPECT_EQ(sectors::CurrentSector, 700);
        EXPECT_EQ(Cells(2, 27, 28), "Sector:      700 of      700");
        EXPECT_EQ(Cells(5, 7 + 24, 6), "58595A");  // offset 60: row 5, column 12
        // No write question: only what was done, said for two seconds.
        EXPECT_NE(HeadlessHost::ScreenText().find("5 replacements in 4 sectors"),
                  std::string::npos);
      })
      .Pause(2000)
      .Check([] { EXPECT_EQ(ui::OpenWindowCount(), 0); })
      // The next replacement that is not global asks whether to write.
      .Key("Home");
  FindTextKeys(host, "XYZ", "abc");
  host.Keys("n n")
      .Pause(5)
      .Key("Y")
      .Check([] { EXPECT_NE(HeadlessHost::Line(10).find("WRITE the Sector"), std::string::npos); })
      .Key("n")
      .Pause(5);
  Run({path});
  Replaced(places, "XYZ");
  EXPECT_EQ(ReadBytes(path), expected);
}

// A replacement that still matches (abc by ABC, ignoring case) goes through
// each sector once and ends at the last one.
TEST_F(Replace, AGlobalReplacementThatStillMatchesEndsAtTheLastSector) {
  const std::vector<std::pair<int, int>> places = {{1, 0}, {4, 20}};
  Target(places, 5);
  FindTextKeys(host, "abc", "ABC");
  host.Keys("y y").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 4);
    EXPECT_FALSE(HeadlessHost::Line(12).find("NOT found") != std::string::npos);
  });
  Run({path});
  Replaced(places, "ABC");
  EXPECT_EQ(ReadBytes(path), expected);
}

// A write that fails is reported, stops the scan, and the sector is read
// again: the dump shows what the target holds, the match still marked.
TEST_F(Replace, AFailedWriteStopsTheScan) {
  std::vector<uint8_t> image = Sectors(64, '.');
  Plant(image, 5, 30, "abc");
  Plant(image, 9, 30, "abc");
  std::string file = BytesFile("readonly.img", image);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", file);
  FindTextKeys(host, "abc", "XYZ");
  host.Keys("n y")
      .Check([] {
        EXPECT_NE(HeadlessHost::Line(12).find("NOT written"), std::string::npos)
            << HeadlessHost::ScreenText();
      })
      .Pause(4000)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 5);
        EXPECT_EQ(Cells(4, 19, 6), "616263");  // offset 30 as on the disk
        EXPECT_EQ(FoundOffsets(), (std::vector<int>{30, 31, 32}));
      });
  Run({"A:"});
  EXPECT_EQ(ReadBytes(file), image);
}

// Shift-F8 replaces only with settings a dialog confirmed: a dialog left
// with Esc after its pattern or replacement changed, or an F6 pattern,
// never replaces.
TEST(ReplaceSettings, ARepeatAfterAnEscapedDialogDoesNotReplace) {
  struct Case {
    const char* what;
    std::function<void(HeadlessHost&)> dialog;
    bool replaces;
  } cases[] = {
      {"F6 left at its start field",
       [](HeadlessHost& h) { h.Key("F6").Type("61 62 63").Key("Enter").Key("Esc"); }, false},
      {"F8 with a longer pattern, left at the replacement",
       [](HeadlessHost& h) { h.Keys("F8 End").Type("d").Key("Enter").Key("Esc"); }, false},
      {"F8 with another replacement, left at the start field",
       [](HeadlessHost& h) {
         h.Key("F8").Key("Enter").Key("C-e").Type("QRS").Key("Enter").Key("Esc");
       },
       false},
      {"F8 unchanged, left at the start field",
       [](HeadlessHost& h) { h.Keys("F8 Enter Enter Esc"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ResetProgramState();
    testing_support::TempDir dir;
    std::vector<uint8_t> bytes = Sectors(6, '.');
    Plant(bytes, 1, 0, "abc");
    Plant(bytes, 3, 508, "abcd");  // ends the sector: nothing may spill past it
    testing_support::WriteBytes(dir / "s.bin", bytes);
    HeadlessHost h;
    // Sector 1's match replaced one at a time; the scan stops there.
    FindTextKeys(h, "abc", "XYZ");
    h.Keys("n n").Pause(5).Keys("Y y").Pause(5);
    c.dialog(h);
    // Yes to whatever is asked: where nothing may be replaced, nothing asks
    // and the two keys go to the main screen, which has no command for them.
    h.Pause(5).Key("S-F8").Pause(5).Keys("Y y").Pause(5);
    h.Check([] { EXPECT_EQ(sectors::CurrentSector, 3); });
    testing_support::RunProgram(h, {dir / "s.bin"});
    EXPECT_TRUE(h.ScriptDone());
    Plant(bytes, 1, 0, "XYZ");
    if (c.replaces) Plant(bytes, 3, 508, "XYZ");
    EXPECT_EQ(testing_support::ReadBytes(dir / "s.bin"), bytes);
  }
}

// Opened read-only: a search with a replacement is refused before it
// starts, and so is its repeat; a plain search works.
TEST_F(Replace, AReadOnlyTargetRefusesAReplacement) {
  Target({{2, 0}});
  auto refused = [] {
    EXPECT_NE(HeadlessHost::Line(12).find("read-only"), std::string::npos);
    EXPECT_EQ(sectors::CurrentSector, 0);
  };
  FindTextKeys(host, "abc", "XYZ");
  host.Keys("n n").Pause(5).Key("N").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 2);
    sectors::ReadOnlyTargets = true;
  });
  host.Keys("Home S-F8").Check(refused).Pause(4000);
  host.Key("F8").Type("abc").Key("Enter").Type("XYZ").Key("Enter").Check(refused).Pause(4000);
  FindTextKeys(host, "abc");
  host.Key("n").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 2);
    EXPECT_EQ(ui::OpenWindowCount(), 0);
  });
  Run({path});
  EXPECT_EQ(ReadBytes(path), expected);
}

// The whole program, as a user runs it: a global replacement asks no
// question even with ConfirmWrites on, and F4 in edit mode afterwards asks
// again before it writes.
TEST_F(Replace, AfterAGlobalReplacementEditModeAsksAgain) {
  Target({{0, 0}, {1, 0}});
  FindTextKeys(host, "abc", "XYZ");
  host.Keys("n y")
      .Pause(2005)  // past the summary's two seconds
      .Check([] { EXPECT_EQ(ui::OpenWindowCount(), 0) << "no question was asked"; })
      .Keys("Home F3")
      .Type("4")
      .Key("F4")
      .Pause(5)
      .Check([] { EXPECT_NE(HeadlessHost::Line(10).find("WRITE the Sector"), std::string::npos); })
      .Key("n")
      .Key("Esc")
      .Pause(5);
  Run({path});
  Replaced({{0, 0}, {1, 0}}, "XYZ");
  EXPECT_EQ(ReadBytes(path), expected) << "the edit was declined";
}

// Opened with /R, a target is never changed by a replacement: the search
// is refused before it starts, and the file stays as it was.
TEST_F(Replace, ATargetOpenedWithTheReadOnlySwitchIsNeverReplacedInto) {
  Target({{2, 0}});
  host.Key("F8")
      .Type("abc")
      .Key("Enter")
      .Type("XYZ")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_NE(HeadlessHost::Line(12).find("read-only"), std::string::npos);
        EXPECT_EQ(sectors::CurrentSector, 0);
      })
      .Pause(4000)
      .Check([] { EXPECT_EQ(ui::OpenWindowCount(), 0); })
      .Keys("Esc y");
  EXPECT_EQ(Run({path, "/R"}).exitCode, 0);
  EXPECT_EQ(ReadBytes(path), expected);
}

}  // namespace

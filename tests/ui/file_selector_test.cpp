#include "ui/file_selector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/dos_files.h"
#include "tests/support/fixtures.h"
#include "tests/ui/prompt_fixture.h"
#include "ui/windows.h"

namespace prompt_tests {
namespace {

namespace fs = std::filesystem;

// The one caller's placement: the list window at row 4, column 45, so the
// list has 18 lines (rows 5-22, names from column 48) and the key help sits
// at column 24.
constexpr int Row = 4, Col = 45, ListHeight = 18, NameCol = 48, HelpCol = 24;
constexpr uint8_t ListAttr = 0x1E, Highlight = 0x70;

void Touch(const std::string& path, const std::string& content = "") {
  std::ofstream(path) << content;
}

std::string Padded(std::string name) {
  name.resize(14, ' ');
  return name;
}

class FileSelectorTest : public PromptTest {
 protected:
  void SetUp() override {
    PromptTest::SetUp();
    saved_ = fs::current_path();
    root_ = fs::canonical(dir_.path()).string();
  }
  void TearDown() override {
    fs::current_path(saved_);
    PromptTest::TearDown();
  }

  // A tree with subdirectories, a hidden directory and file, a read-only
  // file, names longer than the list shows and one that is not ASCII.
  void MakeTree() {
    fs::create_directory(root_ + "/alpha");
    fs::create_directory(root_ + "/beta");
    fs::create_directory(root_ + "/.config");
    fs::create_directory(root_ + "/a-very-long-directory-name");
    fs::create_directory(root_ + "/empty");
    Touch(root_ + "/notes.txt");
    Touch(root_ + "/readme.md");
    Touch(root_ + "/.hidden.txt");
    Touch(root_ + "/locked.bin");
    fs::permissions(root_ + "/locked.bin", fs::perms::owner_read | fs::perms::group_read);
    Touch(root_ + "/a-very-long-file-name-report.txt", "the long one");
    Touch(root_ + "/Caf\xC3\xA9.txt", "coffee");
    Touch(root_ + "/alpha/Inner.dat", "inner");
    fs::current_path(root_);
  }

  std::string Select(const std::string& mask, const std::string& keys) {
    host_.Keys(keys);
    return ui::FileSelector(Row, Col, mask, ListAttr);
  }

  static std::string ListLine(int line) { return Cells(Row + line, NameCol, NameCol + 13); }

  // The position text on the bottom frame, without its frame characters.
  static std::string Position() {
    std::string frame = Cells(Row + ListHeight + 1, Col + 1, Col + 19);
    size_t open = frame.find('['), close = frame.find(']');
    return frame.substr(open + 2, close - open - 3);
  }

  testing_support::TempDir dir_;
  std::string root_;
  fs::path saved_;
};

const std::vector<std::string> TreeList = {
    Padded("<..>"),      "<A-VERY-LONG-\x10", Padded("<ALPHA>"),     Padded("<BETA>"),
    Padded("<EMPTY>"),   "A-VERY-LONG-F\x10", Padded("CAF\x82.TXT"), Padded("LOCKED.BIN"),
    Padded("NOTES.TXT"), Padded("README.MD"),
};

TEST_F(FileSelectorTest, ListsDirectoriesThenFilesWithTheKeyHelp) {
  MakeTree();
  host_.Check([] {
    for (int k = 1; k <= static_cast<int>(TreeList.size()); ++k)
      EXPECT_EQ(ListLine(k), TreeList[k - 1]) << "line " << k;
    EXPECT_EQ(ListLine(11), std::string(14, ' '));
    EXPECT_EQ(Attr(Row + 1, NameCol), Highlight);
    EXPECT_EQ(Attr(Row + 1, NameCol + 13), Highlight);
    EXPECT_EQ(Attr(Row + 2, NameCol), ListAttr);
    EXPECT_EQ(Position(), "1/10");
    EXPECT_NE(Line(Row).find("[ *.* ]"), std::string::npos) << "a long directory gives way";
    EXPECT_EQ(Attr(Row + 2, Col), ListAttr) << "no scroll bar for a list that fits";

    EXPECT_EQ(Cells(15, HelpCol + 1, HelpCol + 17), "C/R Select a file");
    EXPECT_EQ(Attr(15, HelpCol + 1), 0x70);
    EXPECT_EQ(Attr(15, HelpCol + 4), ListAttr);
    EXPECT_EQ(Cells(16, HelpCol + 5, HelpCol + 16), "or directory");
    EXPECT_EQ(Cells(17, HelpCol, HelpCol + 19), "\xC3" + std::string(18, '\xC4') + "\xB4");
    EXPECT_EQ(Cells(18, HelpCol + 1, HelpCol + 18), "Ctrl+[L] Switch to");
    EXPECT_EQ(Cells(19, HelpCol + 9, HelpCol + 18), "drive [L]:");
    EXPECT_EQ(Cells(20, HelpCol, HelpCol + 19), "\xC3" + std::string(18, '\xC4') + "\xB4");
    EXPECT_EQ(Cells(21, HelpCol + 1, HelpCol + 18), "ESC Exit directory");
    EXPECT_EQ(Attr(21, HelpCol + 3), 0x70);
    EXPECT_TRUE(platform::CursorHidden());
  });
  std::string before = platform::HeadlessHost::ScreenText();
  EXPECT_EQ(Select("*.*", "Esc"), "");
  EXPECT_EQ(platform::HeadlessHost::ScreenText(), before);
  EXPECT_FALSE(platform::CursorHidden());
}

TEST_F(FileSelectorTest, WalksIntoASubdirectoryAndReturnsTheFullRealCasePath) {
  MakeTree();
  host_.Keys("Down Down Enter").Check([] {
    EXPECT_EQ(ListLine(1), Padded("<..>"));
    EXPECT_EQ(ListLine(2), Padded("INNER.DAT"));
    EXPECT_EQ(Position(), "1/2");
  });
  EXPECT_EQ(Select("*.*", "Down Enter"), root_ + "/alpha/Inner.dat");
  EXPECT_EQ(fs::current_path().string(), root_) << "back in the starting directory";
}

TEST_F(FileSelectorTest, UpTheParentAndBack) {
  MakeTree();
  fs::current_path(root_ + "/alpha");
  host_.Keys("Enter").Check([] { EXPECT_EQ(ListLine(3), Padded("<ALPHA>")); });
  EXPECT_EQ(Select("*.*", "Down Down Enter Down Enter"), root_ + "/alpha/Inner.dat");
  EXPECT_EQ(fs::current_path().string(), root_ + "/alpha");
}

TEST_F(FileSelectorTest, ALongOrNonAsciiNameIsChosenWholeAndOpens) {
  MakeTree();
  const std::pair<const char*, std::string> choices[] = {
      {"Down Down Down Down Down Enter", "a-very-long-file-name-report.txt"},
      {"Down Down Down Down Down Down Enter", "Caf\xC3\xA9.txt"}};
  for (const auto& [keys, name] : choices) {
    std::string path = Select("*.*", keys);
    EXPECT_EQ(path, root_ + "/" + name);
    platform::FileHandle handle;
    ASSERT_EQ(platform::DosOpen(path, platform::AccessMode::Read, handle), 0) << path;
    platform::DosClose(handle);
  }
}

// Upper-cased, case.img and CASE.img would be two identical lines for two
// files: such twins show as they are, each line opens its own file, and the
// other names keep the usual upper case.
TEST_F(FileSelectorTest, NamesThatDifferOnlyInCaseShowAsTheyAre) {
  fs::create_directory(root_ + "/Data");
  fs::create_directory(root_ + "/data");
  Touch(root_ + "/case.img", "lower");
  Touch(root_ + "/CASE.img", "upper");
  Touch(root_ + "/other.bin");
  fs::current_path(root_);
  std::vector<std::string> lines;
  host_.Check([&] {
    for (int k = 1; k <= 6; ++k) lines.push_back(ListLine(k));
  });
  Select("*.*", "Esc");
  std::vector<std::string> sorted = lines;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{Padded("<..>"), Padded("<Data>"), Padded("<data>"),
                                              Padded("CASE.img"), Padded("OTHER.BIN"),
                                              Padded("case.img")}));
  for (int k = 1; k <= 6; ++k) {
    std::string shown = lines[k - 1].substr(0, lines[k - 1].find(' '));
    if (shown.front() == '<' || shown == "OTHER.BIN") continue;
    std::string keys;
    for (int i = 1; i < k; ++i) keys += "Down ";
    EXPECT_EQ(Select("*.*", keys + "Enter"), root_ + "/" + shown) << "line " << k;
  }
}

TEST_F(FileSelectorTest, EscAfterEnteringADirectoryReturnsNothingAndGoesBack) {
  MakeTree();
  EXPECT_EQ(Select("*.*", "Down Down Enter Esc"), "");
  EXPECT_EQ(fs::current_path().string(), root_);
  EXPECT_EQ(ui::OpenWindowCount(), 0);
}

TEST_F(FileSelectorTest, AnEmptyDirectoryListsOnlyItsParent) {
  MakeTree();
  host_.Keys("Down Down Down Down Enter").Check([] {
    EXPECT_EQ(ListLine(1), Padded("<..>"));
    EXPECT_EQ(ListLine(2), std::string(14, ' '));
    EXPECT_EQ(Position(), "1/1");
  });
  Select("*.*", "Esc");
}

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// 40 entries: the parent and 39 files F01.DAT .. F39.DAT.
class FortyEntriesTest : public FileSelectorTest {
 protected:
  void SetUp() override {
    FileSelectorTest::SetUp();
    for (int i = 1; i <= 39; ++i) Touch(root_ + "/f" + TwoDigits(i) + ".dat");
    fs::current_path(root_);
  }
  static std::string Entry(int index) {
    if (index == 1) return Padded("<..>");
    return Padded("F" + TwoDigits(index - 1) + ".DAT");
  }
  // The page shows entries first.. (as many as there are) and the selected
  // one is highlighted.
  static void ExpectPage(int first, int selected) {
    for (int k = 1; k <= ListHeight; ++k) {
      int index = first + k - 1;
      EXPECT_EQ(ListLine(k), index <= 40 ? Entry(index) : std::string(14, ' ')) << "line " << k;
    }
    EXPECT_EQ(Attr(Row + 1 + selected - first, NameCol), Highlight);
    EXPECT_EQ(Position(), std::to_string(selected) + "/40");
    // The scroll bar in the list's left frame: the thumb follows the
    // selected entry.
    EXPECT_EQ(platform::HeadlessHost::Char(Row + 1, Col), 0x1E);
    EXPECT_EQ(platform::HeadlessHost::Char(Row + ListHeight, Col), 0x1F);
    int thumb = Row + 2 + (ListHeight - 3) * selected / 40;
    EXPECT_EQ(platform::HeadlessHost::Char(thumb, Col), 0x04);
  }
};

TEST_F(FortyEntriesTest, PagesAndEnds) {
  host_.Check([] { ExpectPage(1, 1); })
      .Key("PgDn")
      .Check([] { ExpectPage(19, 19); })
      .Key("PgDn")
      .Check([] { ExpectPage(37, 37); })
      .Key("PgDn")
      .Check([] { ExpectPage(37, 37); })
      .Key("End")
      .Check([] { ExpectPage(23, 40); })
      .Key("PgUp")
      .Check([] { ExpectPage(5, 22); })
      .Key("Home")
      .Check([] { ExpectPage(1, 1); });
  Select("*.*", "Esc");
}

TEST_F(FortyEntriesTest, PgDnKeepsTheSelectionWithinTheShorterLastPage) {
  host_.Keys("Down Down Down Down Down Down Down Down Down Down")
      .Check([] { ExpectPage(1, 11); })
      .Keys("PgDn")
      .Check([] { ExpectPage(19, 29); })
      .Keys("PgDn")
      .Check([] { ExpectPage(37, 40); });
  Select("*.*", "Esc");
}

TEST_F(FortyEntriesTest, ArrowsScrollOneEntryAtTheEdges) {
  host_.Keys("Up")
      .Check([] { ExpectPage(1, 1); })
      .Keys("PgDn Up")
      .Check([] { ExpectPage(18, 18); })
      .Keys("Down")
      .Check([] { ExpectPage(18, 19); })
      .Keys("End Down")
      .Check([] { ExpectPage(23, 40); })
      .Keys(
          "Home Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
          "Down Down")
      .Check([] { ExpectPage(2, 19); });
  EXPECT_EQ(Select("*.*", "Enter"), root_ + "/f18.dat");
}

TEST_F(FileSelectorTest, AMaskWithADirectoryListsThatDirectory) {
  MakeTree();
  host_.Check([] {
    EXPECT_EQ(ListLine(1), Padded("<..>"));
    EXPECT_EQ(ListLine(2), Padded("INNER.DAT"));
    EXPECT_NE(Line(Row).find("[ *.DAT ]"), std::string::npos) << Line(Row);
  });
  EXPECT_EQ(Select("alpha/*.dat", "Down Enter"), root_ + "/alpha/Inner.dat");
  EXPECT_EQ(fs::current_path().string(), root_);
}

TEST_F(FileSelectorTest, AMaskWhoseDirectoryIsMissingStaysHereWithTheMask) {
  MakeTree();
  host_.Check([] {
    EXPECT_EQ(ListLine(5), Padded("<EMPTY>"));
    EXPECT_EQ(ListLine(6), "A-VERY-LONG-F\x10");
    EXPECT_EQ(ListLine(7), Padded("CAF\x82.TXT"));
    EXPECT_EQ(ListLine(8), Padded("NOTES.TXT"));
    EXPECT_EQ(ListLine(9), std::string(14, ' '));
  });
  Select("nosuch/*.txt", "Esc");
}

TEST_F(FileSelectorTest, TitleShowsTheDirectoryAndMaskWhenTheyFit) {
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/*.qqq", "[ /TMP/*.QQQ ]"}, {"/tmp/", "[ /TMP ]"},           {"/", "[ / ]"},
      {"/*.qqq", "[ /*.QQQ ]"},         {root_ + "/*.txt", "[ *.TXT ]"},
  };
  for (const auto& [mask, title] : cases) {
    SCOPED_TRACE(mask);
    host_.Check([t = title] { EXPECT_NE(Line(Row).find(t), std::string::npos) << Line(Row); });
    Select(mask, "Esc");
  }
}

// A colon is a plain character in a Linux name: a directory called "x:docs"
// is entered like any other, not taken for drive X:.
TEST_F(FileSelectorTest, ADirectoryNamedLikeADriveIsEntered) {
  fs::create_directory(root_ + "/x:docs");
  Touch(root_ + "/x:docs/inside.txt");
  fs::current_path(root_);
  host_.Keys("Down Enter").Check([] { EXPECT_EQ(ListLine(2), Padded("INSIDE.TXT")); });
  EXPECT_EQ(Select("*.*", "Down Enter"), root_ + "/x:docs/inside.txt");
}

// The mask in the title is shown as names are: code page 437 twins, and cut
// (marked) where it would not fit on the window's top edge; the list still
// uses the whole mask.
TEST_F(FileSelectorTest, TitleShowsAMaskAsTheScreenShowsNames) {
  MakeTree();
  host_.Check([] {
    EXPECT_NE(Cells(Row, 1, 80).find("[ CAF\x82* ]"), std::string::npos) << Line(Row);
    EXPECT_EQ(ListLine(6), Padded("CAF\x82.TXT"));
  });
  Select("caf\xC3\xA9*", "Esc");
  host_.Check([] {
    EXPECT_NE(Cells(Row, 1, 80).find("[ A-VERY-LONG-FILE-NA\x10 ]"), std::string::npos)
        << Line(Row);
    EXPECT_EQ(Cells(Row, Col + 23, 80), std::string(80 - Col - 22, ' '));
    EXPECT_EQ(ListLine(6), "A-VERY-LONG-F\x10");
  });
  Select("a-very-long-file-name-*.txt", "Esc");
}

// A no-break space (U+00A0) in a name is code page 437's byte FFh, the byte
// that switches attributes in marked text: in the title it is a blank cell
// like any other, never an escape that recolours the rest and eats a letter.
TEST_F(FileSelectorTest, ANameHoldingTheEscapeByteIsWrittenAsPlainCells) {
  fs::create_directory(root_ + "/a\xC2\xA0Ob");
  fs::current_path(root_);
  host_.Check([] {
    std::string row = Cells(Row, 1, 80);
    size_t at = row.find("[ A OB* ]");
    ASSERT_NE(at, std::string::npos) << Line(Row);
    int first = static_cast<int>(at) + 3;  // the A, after "[ "
    for (int k = 1; k < 5; ++k) EXPECT_EQ(Attr(Row, first + k), Attr(Row, first)) << k;
  });
  Select("a\xC2\xA0Ob*", "Esc");
}

// Ctrl-A .. Ctrl-L choose drives A: .. L:; here a drive letter names an image
// or a device, not a tree, so the selector goes back to where it started.
TEST_F(FileSelectorTest, DriveKeysGoBackToTheStartingDirectory) {
  MakeTree();
  for (const char* drive : {"C-a", "C-l", "BS", "Tab"}) {
    SCOPED_TRACE(drive);
    host_.Keys("Down Down Enter")
        .Check([] { EXPECT_EQ(ListLine(2), Padded("INNER.DAT")); })
        .Key(drive)
        .Check([] { EXPECT_EQ(ListLine(3), Padded("<ALPHA>")); });
    Select("*.*", "Esc");
  }
}

// A directory that cannot be read lists nothing: the No Files line, and
// Enter on it goes back to the starting directory. Root reads every
// directory, so the check runs as an ordinary user.
TEST_F(FileSelectorTest, AnUnreadableDirectoryShowsTheNoFilesLine) {
  MakeTree();
  fs::create_directory(root_ + "/sealed");
  chmod(root_.c_str(), 0755);
  chmod((root_ + "/sealed").c_str(), 0311);
  chmod((root_ + "/alpha").c_str(), 0755);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        int passed = 0;
        host_.Check([&] {
          passed += ListLine(1) == "::  No Files! " && Attr(Row + 1, NameCol) == Highlight &&
                    Position() == "0/0";
        });
        host_.Key("Enter").Check([&] { passed += ListLine(3) == Padded("<ALPHA>"); });
        passed += Select("sealed/", "Esc").empty();
        _exit(passed == 3 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// With a mouse: a pause after each click lets the program act on it (the
// arrows' repeat pause included) before the next check.
constexpr unsigned AfterClick = 300;

class FileSelectorMouseTest : public FortyEntriesTest {
 protected:
  void SetUp() override {
    FortyEntriesTest::SetUp();
    Start(/*mouse=*/true);
  }
};

TEST_F(FileSelectorMouseTest, InstallsItsZonesAndPutsTheCallersBack) {
  ui::ClearHotZones();
  ui::SetHotZone(1, 25, 1, 5, 315, true);
  const auto callers = ui::HotZones;
  host_.Check([] {
    const std::pair<int, int> spots[] = {{15, HelpCol + 1}, {21, HelpCol + 3},
                                         {Row + 1, Col},    {Row + ListHeight, Col},
                                         {Row + 2, Col},    {Row + ListHeight - 1, Col}};
    const ui::KeyCode keys[] = {13, 27, 328, 336, 327, 335};
    for (int i = 0; i < 6; ++i) {
      const ui::HotZone& z = ui::HotZones[i];
      uint16_t spot = ui::CellOffset(spots[i].first, spots[i].second);
      EXPECT_TRUE(z.StartOffset <= spot && spot <= z.EndOffset) << "zone " << i + 1;
      EXPECT_EQ(z.ZoneKey, keys[i]) << "zone " << i + 1;
      EXPECT_EQ(z.WaitRelease, i == 2 || i == 3 ? 0 : 1) << "zone " << i + 1;
    }
    EXPECT_EQ(ui::HotZones[6].StartOffset, 0);
  });
  Select("*.*", "Esc");
  EXPECT_EQ(ui::HotZones[0].ZoneKey, callers[0].ZoneKey);
  EXPECT_EQ(ui::HotZones[0].StartOffset, callers[0].StartOffset);
  EXPECT_EQ(ui::HotZones[1].StartOffset, 0);
}

TEST_F(FileSelectorMouseTest, AClickSelectsAnEntryAndASecondChoosesIt) {
  host_.Click(Row + 3, Col + 2)
      .Pause(AfterClick)
      .Check([] { ExpectPage(1, 3); })
      .Click(Row + 8, Col + 18)  // right of the names: nothing
      .Click(Row + 5, Col + 1)   // the frame: nothing
      .Pause(AfterClick)
      .Check([] { ExpectPage(1, 3); })
      .Click(Row + 3, Col + 17);
  EXPECT_EQ(Select("*.*", ""), root_ + "/f02.dat");
}

TEST_F(FileSelectorMouseTest, ClicksBeyondTheLastEntryDoNothing) {
  host_.Keys("PgDn PgDn")
      .Click(Row + 6, Col + 5)  // line 6 of a page of 4
      .Pause(AfterClick)
      .Check([] { ExpectPage(37, 37); });
  Select("*.*", "Esc");
}

TEST_F(FileSelectorMouseTest, BothButtonsOrTheEscLabelLeave) {
  host_.Click(Row + 3, Col + 5, 3);
  EXPECT_EQ(Select("*.*", ""), "");
  host_.Click(21, HelpCol + 2);
  EXPECT_EQ(Select("*.*", ""), "");
  // As a terminal reports both: each press on its own, the right one while
  // the left is held, on the selected entry (a plain click there would enter
  // the parent directory).
  host_.Press(Row + 1, Col + 5, 1).Press(Row + 1, Col + 5, 3).Release(Row + 1, Col + 5);
  EXPECT_EQ(Select("*.*", ""), "");
  EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(FileSelectorMouseTest, TheCrLabelChooses) {
  host_.Keys("Down Down").Click(15, HelpCol + 1);
  EXPECT_EQ(Select("*.*", ""), root_ + "/f02.dat");
}

TEST_F(FileSelectorMouseTest, ArrowsStepTheTrackEndsJump) {
  host_.Click(Row + ListHeight, Col)
      .Pause(AfterClick)
      .Check([] { ExpectPage(1, 2); })
      .Click(Row + ListHeight - 1, Col)
      .Pause(AfterClick)
      .Check([] { ExpectPage(23, 40); })
      .Click(Row + 1, Col)
      .Pause(AfterClick)
      .Check([] { ExpectPage(23, 39); })
      .Click(Row + 2, Col)
      .Pause(AfterClick)
      .Check([] { ExpectPage(1, 1); });
  Select("*.*", "Esc");
}

TEST_F(FileSelectorMouseTest, AHeldArrowRepeatsAndTheRightButtonPages) {
  // Held on the down arrow with the right button: whole pages, not lines.
  // The first step comes with the press, the next one 100 ms later.
  host_.Press(Row + ListHeight, Col, 2).Pause(50).Check([] {
    EXPECT_EQ(ListLine(1), Entry(19)) << "a page down";
  });
  host_.Release(Row + ListHeight, Col).Pause(300).Key("End");
  // Held on the up arrow with the left button: line after line.
  host_.Press(Row + 1, Col, 1).Pause(1000).Release(Row + 1, Col).Pause(300).Check([] {
    std::string position = Position();
    int selected = std::stoi(position.substr(0, position.find('/')));
    EXPECT_LT(selected, 38) << "several lines up";
    EXPECT_GT(selected, 22) << "one line at a time";
  });
  Select("*.*", "Esc");
}

// Let go during the pause between two steps, the button ends the paging
// there: no plain step down is added.
TEST_F(FileSelectorMouseTest, ReleasingAHeldRightButtonAddsNoStep) {
  host_.Press(Row + ListHeight, Col, 2)
      .Pause(250)
      .Release(Row + ListHeight, Col)
      .Pause(300)
      .Check([] { ExpectPage(37, 37); });
  Select("*.*", "Esc");
}

// A directory on a slow disk: "Reading..." is on screen while it is read,
// though nothing waits for input then.
TEST_F(FileSelectorTest, ReadingShowsWhileADirectoryIsReadSlowly) {
  MakeTree();
  host_.SetWorkStep(20);
  int shown = 0;
  host_.OnPresent([&] {
    if (Cells(Row + 2, Col + 6, Col + 15) == "Reading..." && Attr(Row + 2, Col + 6) == 0x9E)
      ++shown;
  });
  Select("*.*", "Esc");
  EXPECT_GT(shown, 1) << "shown, and kept on screen as the reading goes on";
}

}  // namespace
}  // namespace prompt_tests

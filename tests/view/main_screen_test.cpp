// The main screen of real targets, drawn by the whole program on the
// headless host: the dump, the frame, the status row, the key bar.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "platform/clock.h"

#include "config/colour_scheme.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "tests/support/screen_golden.h"
#include "view/sector_view.h"

namespace {

using platform::HeadlessHost;
using testing_support::Attrs;
using testing_support::Cells;
using testing_support::EditorTest;
using testing_support::ExpectScreen;

constexpr uint8_t Even = 0x1E;  // role 4 of the colour table
constexpr uint8_t Odd = 0x1F;   // role 3

class MainScreen : public EditorTest {};

TEST_F(MainScreen, ThousandByteFileBothSectors) {
  std::string file = PatternFile("t1000.bin", 1000);
  host.Pause(5)
      .Check([] { ExpectScreen("view/screens/file_1000_sector_0.txt"); })
      .Key("PgDn")
      .Pause(5)
      .Check([] {
        ExpectScreen("view/screens/file_1000_sector_1.txt");
        // Offsets 488 to 511 are blanks in both halves, still in the colours
        // of their even or odd position.
        EXPECT_EQ(Cells(23, 23, 32), std::string(32, ' '));
        EXPECT_EQ(Cells(23, 64, 16), std::string(16, ' '));
        EXPECT_EQ(Cells(24, 7, 48), std::string(48, ' '));
        EXPECT_EQ(Attrs(23, 23, 4), (std::vector<uint8_t>{Even, Even, Odd, Odd}));
        EXPECT_EQ(Attrs(24, 64, 2), (std::vector<uint8_t>{Even, Odd}));
        EXPECT_EQ(Attrs(23, 62, 2), (std::vector<uint8_t>{Even, Odd}));
      })
      .Keys("Esc y");
  auto run = Run({file});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(host.ScriptDone());
}

TEST_F(MainScreen, ColoursOfTheFrameAndTheStatusRow) {
  std::string file = PatternFile("colours.bin", 4096);
  host.Pause(5).Check([] {
    EXPECT_EQ(HeadlessHost::Attr(1, 1), Even);                   // frame
    EXPECT_EQ(HeadlessHost::Attr(1, 33), Even);                  // "["
    EXPECT_EQ(Attrs(1, 34, 12), std::vector<uint8_t>(12, Odd));  // " Dexlon 7.0 "
    EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x4F);                   // name
    EXPECT_EQ(Attrs(2, 27, 8), std::vector<uint8_t>(8, 0x4E));   // "Sector: "
    EXPECT_EQ(HeadlessHost::Attr(2, 35), 0x4F);                  // the number
    EXPECT_EQ(Attrs(2, 59, 5), std::vector<uint8_t>(5, 0x4E));   // "Mode:"
    EXPECT_EQ(Attrs(2, 64, 6), std::vector<uint8_t>(6, 0x4F));   // " Read "
    EXPECT_EQ(Attrs(2, 70, 5), (std::vector<uint8_t>{0x4E, 0x4F, 0x4F, 0x4F, 0x4E}));
    EXPECT_EQ(HeadlessHost::Attr(3, 2), 0x70);                // position bar
    EXPECT_EQ(Attrs(3, 3, 4), std::vector<uint8_t>(4, Odd));  // ruler
    EXPECT_EQ(HeadlessHost::Attr(3, 55), Odd);                // separator
    EXPECT_EQ(Attrs(3, 7, 4), (std::vector<uint8_t>{Even, Even, Odd, Odd}));
    EXPECT_EQ(Attrs(25, 3, 4), (std::vector<uint8_t>{0x4F, 0x4F, 0x4F, 0x4E}));  // " F1" ":"
  });
  Run({file});
}

TEST_F(MainScreen, SizesOfFilesAndTheirLastSector) {
  struct Case {
    uint64_t size;
    const char* status;  // row 2, columns 27 to 54
    int lastRowShown;    // the last dump row with bytes on it in the last sector
  } cases[] = {
      {512, "Sector:        0 of        0", 24},
      {1024, "Sector:        1 of        1", 24},
      {2048, "Sector:        3 of        3", 24},
      {2049, "Sector:        4 of        4", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    testing_support::ResetProgramState();
    std::string file = PatternFile("s" + std::to_string(c.size), c.size);
    platform::HeadlessHost h;
    h.Key("End").Pause(5).Check([&] {
      EXPECT_EQ(Cells(2, 27, 28), c.status);
      EXPECT_NE(HeadlessHost::Line(c.lastRowShown).size(), 0u);
      // 2049 bytes: the last sector holds one byte.
      if (c.size == 2049) {
        EXPECT_EQ(Cells(3, 7, 4), "04  ");
        EXPECT_EQ(Cells(3, 56, 2), ". ");
      }
    });
    testing_support::RunProgram(h, {file});
  }
}

// An empty file holds no byte: the dump shows none, and every move clicks.
TEST_F(MainScreen, EmptyFileShowsNoBytesAndGoesNowhere) {
  std::string file = PatternFile("empty", 0);
  host.Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(2, 27, 28), "Sector:        0 of       -1");
        EXPECT_EQ(Cells(2, 70, 5), "(TOF)");
        EXPECT_EQ(Cells(3, 7, 48), std::string(48, ' '));
        EXPECT_EQ(Cells(24, 7, 16), std::string(16, ' '));
        EXPECT_EQ(Cells(3, 56, 24), std::string(24, ' '));
        EXPECT_EQ(Cells(3, 2, 1), " ");  // no position bar
      })
      .Keys("End PgDn Home PgUp")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(sectors::CurrentSector, 0);
        EXPECT_EQ(host.Tones(), std::vector<platform::ToneRecord>(4, {1000, 10}));
      });
  Run({file});
}

// A file cut short by another program while it is open: the sectors it
// lost show no bytes, never invented zeros.
TEST_F(MainScreen, ATargetTruncatedWhileOpenShowsNoInventedBytes) {
  std::string file = PatternFile("shrinks.bin", 20 * 512);
  host.Keys("PgDn PgDn")
      .Pause(5)
      .Check([&] { ASSERT_EQ(truncate(file.c_str(), 0), 0); })
      .Key("PgDn")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(2, 27, 28), "Sector:        3 of       19");
        for (int row = 3; row <= 24; ++row) {
          EXPECT_EQ(Cells(row, 7, 48), std::string(48, ' ')) << "row " << row;
          EXPECT_EQ(Cells(row, 56, 24), std::string(24, ' ')) << "row " << row;
        }
        EXPECT_EQ(sectors::ValidBytes, 0);
      });
  Run({file});
}

TEST_F(MainScreen, NavigationMovesAndClicksAtBothEnds) {
  std::string file = PatternFile("nav.bin", 5 * 512);
  host.Keys("PgUp Home")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(host.Tones().size(), 2u);
        host.ClearTones();
      })
      .Keys("PgDn Down Right Tab")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(sectors::CurrentSector, 4);
        EXPECT_EQ(Cells(2, 70, 5), "(EOF)");
        EXPECT_TRUE(host.Tones().empty());
      })
      .Keys("PgDn End Tab")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(sectors::CurrentSector, 4);
        EXPECT_EQ(host.Tones(), std::vector<platform::ToneRecord>(3, {1000, 10}));
        host.ClearTones();
      })
      .Keys("PgUp Up Left S-Tab")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(sectors::CurrentSector, 0);
        EXPECT_TRUE(host.Tones().empty());
      })
      .Keys("End Home")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 0);
        EXPECT_EQ(Cells(2, 70, 5), "(TOF)");
      });
  Run({file});
}

TEST_F(MainScreen, EndMarkerAndPositionBar) {
  std::string file = PatternFile("bar.bin", 20 * 512);  // LastSector 19
  auto thumbRow = [] {
    for (int row = 4; row <= 23; ++row)
      if (HeadlessHost::Char(row, 2) == 0x04) return row;
    return 0;
  };
  host.Pause(5)
      .Check([&] {
        EXPECT_EQ(HeadlessHost::Char(3, 2), 0x1E);
        EXPECT_EQ(HeadlessHost::Char(24, 2), 0x1F);
        EXPECT_EQ(HeadlessHost::Char(5, 2), 0xB0);
        EXPECT_EQ(thumbRow(), 4);
      })
      .Keys("PgDn PgDn PgDn")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(Cells(2, 70, 5), "     ");
        EXPECT_EQ(thumbRow(), 4 + 3 * 19 / 19);
      })
      .Key("End")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(Cells(2, 70, 5), "(EOF)");
        EXPECT_EQ(thumbRow(), 23);
      });
  Run({file});
}

TEST_F(MainScreen, SingleSectorTargetShowsTofAndNoBar) {
  std::string file = PatternFile("one.bin", 300);
  host.Pause(5).Check([] {
    EXPECT_EQ(Cells(2, 27, 28), "Sector:        0 of        0");
    EXPECT_EQ(Cells(2, 70, 5), "(TOF)");
    for (int row = 3; row <= 24; ++row) EXPECT_EQ(HeadlessHost::Char(row, 2), ' ') << row;
  });
  Run({file});
}

TEST_F(MainScreen, DisplayNameOfLongAndShortNames) {
  struct Case {
    std::string name;
    std::string shown;
  } cases[] = {
      {"short.bin", "SHORT.BIN"},
      {"a-name-of-exactly-20", "A-NAME-OF-EXACTLY-20"},
      {"a-file-name-much-longer-than-twenty.img", "...R-THAN-TWENTY.IMG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::ResetProgramState();
    std::string file = PatternFile(c.name, 512);
    platform::HeadlessHost h;
    h.Pause(5).Check([&] {
      // The full path is longer than 20 characters: its last part is shown.
      EXPECT_EQ(Cells(2, 5, static_cast<int>(c.shown.size()) + 1), c.shown + " ");
      EXPECT_EQ(Cells(2, 27, 7), "Sector:");
    });
    testing_support::RunProgram(h, {file});
  }
}

TEST_F(MainScreen, RulerAndSectorNumbersInBothRadixes) {
  std::string file = PatternFile("radix.bin", 720 * 512);
  for (int i = 0; i < 26; ++i) host.Key("PgDn");
  host.Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(2, 27, 28), "Sector:       26 of      719");
        EXPECT_EQ(Cells(24, 3, 4), "504·");
        EXPECT_EQ(Cells(4, 3, 4), " 24·");
      })
      .Key("S-F7")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(2, 27, 28), "Sector: 0000001A of 000002CF");
        EXPECT_EQ(Cells(24, 3, 4), "1F8·");
        EXPECT_EQ(Cells(4, 3, 4), "018·");
      })
      .Key("S-F7")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(24, 3, 4), "504·"); });
  Run({file});
}

TEST_F(MainScreen, CharacterColumnUnderTheThreeToggles) {
  // Offsets: 41h, 00h, 7Fh, C8h, 20h, 01h, E5h (in the international set).
  std::string file = BytesFile("chars.bin", {0x41, 0x00, 0x7F, 0xC8, 0x20, 0x01, 0xE5});
  auto chars = [] { return Cells(3, 56, 7); };
  host.Pause(5)
      .Check([&] {
        EXPECT_EQ(Cells(3, 7, 14), "41007FC82001E5");
        EXPECT_EQ(chars(), "A... ..");
      })
      .Key("A-F7")
      .Pause(5)
      .Check([&] { EXPECT_EQ(chars(), "A.⌂. .σ"); })
      .Key("F7")
      .Pause(5)
      .Check([&] { EXPECT_EQ(chars(), "A ⌂╚ ☺σ"); })
      .Key("A-F7")
      .Pause(5)
      .Check([&] { EXPECT_EQ(chars(), "A ⌂╚ ☺σ"); })
      .Key("F7")
      .Pause(5)
      .Check([&] { EXPECT_EQ(chars(), "A... .."); });
  Run({file});
}

TEST_F(MainScreen, RedrawingCharactersKeepsPaintedColours) {
  std::string file = PatternFile("keep.bin", 1024);
  host.Pause(5)
      .Check([] { platform::CellAttr(2, 6) = 0x9A; })  // a highlight at offset 0
      .Key("F7")
      .Pause(5)
      .Check([] { EXPECT_EQ(HeadlessHost::Attr(3, 7), 0x9A); })
      .Key("A-F7")
      .Pause(5)
      .Check([] { EXPECT_EQ(HeadlessHost::Attr(3, 7), 0x9A); })
      .Key("Ins")
      .Pause(5)
      .Check([] { EXPECT_EQ(HeadlessHost::Attr(3, 7), Even); });
  Run({file});
}

TEST_F(MainScreen, RecordHighlightFlipsAtRecordStarts) {
  std::string file = PatternFile("records.bin", 3 * 512);
  auto flips = [] {
    std::vector<int> at;
    uint8_t previous = 0;
    for (int o = 0; o < 512; ++o) {
      uint8_t attr = HeadlessHost::Attr(3 + o / 24, 56 + o % 24);
      if (o > 0 && attr != previous && o < 488) at.push_back(o);
      previous = attr;
    }
    return at;
  };
  host.Pause(5)
      .Check([] {
        view::RecordHighlight = true;
        view::RecordLength = 100;
      })
      .Key("PgDn")  // sector 1: target offsets 512 to 1023
      .Pause(5)
      .Check([&] {
        std::vector<int> at = flips();
        EXPECT_EQ(std::vector<int>(at.begin(), at.begin() + 4),
                  (std::vector<int>{88, 188, 288, 388}));
        // Hex pair and character share the record's colour.
        EXPECT_EQ(HeadlessHost::Attr(3 + 88 / 24, 7 + 2 * (88 % 24)),
                  HeadlessHost::Attr(3 + 88 / 24, 56 + 88 % 24));
      });
  Run({file});
}

TEST_F(MainScreen, InsAndDelSwitchTheWholeScreen) {
  std::string file = PatternFile("mono.bin", 1024);
  host.Key("Del")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(HeadlessHost::Attr(1, 1), 0x0F);   // role 4 mono
        EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x0F);   // role 1
        EXPECT_EQ(HeadlessHost::Attr(2, 27), 0x07);  // role 2
        EXPECT_EQ(Attrs(3, 7, 4), (std::vector<uint8_t>{0x0F, 0x0F, 0x07, 0x07}));
        EXPECT_EQ(HeadlessHost::Attr(3, 2), 0x70);
      })
      .Key("Ins")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(HeadlessHost::Attr(1, 1), Even);
        EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x4F);
        EXPECT_EQ(Attrs(3, 7, 4), (std::vector<uint8_t>{Even, Even, Odd, Odd}));
      });
  Run({file});
}

TEST_F(MainScreen, SwitchBAndAMonochromeDisplayStartInTheMonochromeTable) {
  std::string file = PatternFile("b.bin", 1024);
  host.Pause(5).Check([] {
    EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x0F);
    EXPECT_EQ(Attrs(3, 7, 4), (std::vector<uint8_t>{0x0F, 0x0F, 0x07, 0x07}));
  });
  Run({file, "/b"});

  // A monochrome display (mode 7: NO_COLOR, a terminal without colours)
  // would read the colour table as one bright look for every byte: it
  // starts in the monochrome table as /B does, and Ins keeps it there.
  auto monochromeTable = [] {
    EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x0F);
    EXPECT_EQ(Attrs(3, 7, 4), (std::vector<uint8_t>{0x0F, 0x0F, 0x07, 0x07}));
  };
  platform::HeadlessHost mono;
  mono.Pause(5).Check(monochromeTable).Key("Ins").Pause(5).Check(monochromeTable);
  testing_support::RunOptions options;
  options.videoMode = platform::MonoVideoMode;
  testing_support::RunProgram(mono, {file}, options);
  EXPECT_TRUE(mono.ScriptDone());
}

TEST_F(MainScreen, KeyBarTexts) {
  std::string file = PatternFile("keys.bin", 1024);
  host.Pause(5).Check([] {
    EXPECT_EQ(Cells(25, 3, 76),
              " F1:Save F2:Write F3:Edit F4:Seek F5:New F6:►Hex F7:ASCII F8:►Text F10:Help ");
    EXPECT_EQ(HeadlessHost::Attr(25, 12), 0x4F);
    EXPECT_EQ(HeadlessHost::Attr(25, 14), 0x4E);
    EXPECT_EQ(HeadlessHost::Attr(25, 43), 0x4F);  // the blank of " F6"
  });
  Run({file});
}

TEST_F(MainScreen, ClicksOnTheKeyBarRunTheirCommands) {
  std::string file = BytesFile("click.bin", std::vector<uint8_t>(2048, 0x7F));
  host.Click(25, 53)  // F7 label: all characters
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(3, 56, 1), "⌂"); })
      .Click(25, 59)  // its last cell
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(3, 56, 1), "."); })
      .Click(25, 52, 2)  // right button: Shift-F7
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(2, 27, 28), "Sector: 00000000 of 00000003"); })
      .Click(25, 55, 3)  // both buttons: Alt-F7
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(3, 56, 1), "⌂"); })
      .Click(25, 60)  // the blank after the label: nothing
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(3, 56, 1), "⌂"); });
  std::string before;
  host.Pause(5)
      .Check([&] { before = HeadlessHost::ScreenText(); })
      .Click(25, 5, 2)   // Shift-F1: no command
      .Click(25, 22, 3)  // Alt-F3: no command
      .Click(25, 71, 2)  // Shift-F10: no command
      .Click(10, 55)     // between the hex pairs and the characters: no byte
      .Pause(5)
      .Check([&] { EXPECT_EQ(HeadlessHost::ScreenText(), before); });
  auto run = Run({file});
  EXPECT_TRUE(run.scriptEnded);
}

// A terminal reports each button on its own: the right one pressed while
// the left is held makes the click one of both buttons, Alt-F7.
TEST_F(MainScreen, BothButtonsPressedOneAfterTheOtherOnTheF7Label) {
  std::vector<uint8_t> bytes(1024, 0x7F);
  bytes[0] = 0x01;
  std::string file = BytesFile("chord.bin", bytes);
  host.Pause(5).Press(25, 53, 1).Press(25, 53, 3).Release(25, 53).Pause(5).Check([] {
    // International characters: 7Fh as its glyph, 01h still a dot (F7
    // alone would show the smiley).
    EXPECT_EQ(Cells(3, 56, 2), ".⌂");
    EXPECT_EQ(Cells(2, 27, 28), "Sector:        0 of        1") << "no Shift-F7";
  });
  Run({file});
}

// 2000 PgDn where there is no next sector: each only clicks, a click the
// terminal cannot sound costs no time, and the Home typed after them acts
// at once.
TEST_F(MainScreen, AFloodOfKeysAtTheLastSectorIsReadAtOnce) {
  std::string file = PatternFile("flood.bin", 4 * 512);
  uint32_t before = 0;
  host.Key("End").Pause(5).Check([&] { before = platform::MillisecondsNow(); });
  for (int i = 0; i < 2000; ++i) host.Key("PgDn");
  host.Key("Home").Check([&] {
    EXPECT_EQ(sectors::CurrentSector, 0);
    EXPECT_LT(platform::MillisecondsSince(before), 100u);
  });
  auto run = Run({file});
  EXPECT_EQ(std::count(run.tones.begin(), run.tones.end(), platform::ToneRecord{1000, 10}), 2000);
}

TEST_F(MainScreen, ClicksOnThePositionBar) {
  std::string file = PatternFile("pos.bin", 40 * 512);
  // The arrows repeat every 100 ms while held: the checks wait longer.
  host.Click(23, 2)  // bottom of the track: End
      .Pause(500)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 39); })
      .Click(4, 2)  // top of the track: Home
      .Pause(500)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 0); })
      .Click(24, 2)  // the down arrow, clicked once
      .Pause(500)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 1); })
      .Press(24, 2)  // held: it repeats
      .Pause(1000)
      .Release(24, 2)
      .Pause(500)
      .Check([] {
        EXPECT_GT(sectors::CurrentSector, 3);
        EXPECT_LT(sectors::CurrentSector, 39);
      })
      .Click(3, 2)  // the up arrow
      .Pause(500)
      .Check([&] { EXPECT_GT(sectors::CurrentSector, 2); });
  Run({file});
}

// 600 TiB: more than the 2^40 sectors the numbers reach (tmpfs holds such
// a sparse file; ext4 stops at 16 TiB).
TEST_F(MainScreen, TargetBeyondTheSectorNumbersIsToldOnce) {
  testing_support::HugeSparseFile file = testing_support::MakeHugeSparseFile(600ull << 40);
  if (!file.whyNot.empty()) GTEST_SKIP() << file.whyNot;
  host.Pause(5)
      .Check([] {
        EXPECT_NE(HeadlessHost::Line(12).find("Sectors beyond 1099511627775 cannot be reached!"),
                  std::string::npos);
      })
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(HeadlessHost::Line(12).find("cannot be reached"), std::string::npos);
        EXPECT_EQ(Cells(2, 20, 39), "Sector:             0 of 1099511627775 ");
      })
      .Key("End")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(2, 20, 39), "Sector: 1099511627775 of 1099511627775 ");
        EXPECT_EQ(Cells(2, 59, 5), "Mode:");
      });
  Run({file.path});
}

}  // namespace

namespace {

TEST_F(MainScreen, FloppyImageAsDriveA) {
  std::string image = dir / "floppy.img";
  testing_support::MakeFatImage(image, 1440, 12);
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", image);
  host.Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(2, 5, 3), "A: ");
        EXPECT_EQ(Cells(2, 27, 28), "Sector:        0 of     2879");
        EXPECT_EQ(Cells(3, 56, 11), ".<.mkfs.fat");
        EXPECT_EQ(Cells(24, 62, 2), "U.");  // 55h AAh: the signature
      })
      .Key("End")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(2, 27, 28), "Sector:     2879 of     2879"); });
  Run({"a:"});
}

// An unmapped letter is a drive DOS does not know: reported, then the
// start-up prompt, where Esc leaves.
TEST_F(MainScreen, UnmappedDriveLetterIsNoTarget) {
  testing_support::ScopedEnv drive("DEXLON_DRIVE_M", std::nullopt);
  host.Check([] {
        EXPECT_NE(HeadlessHost::Line(12).find("Invalid disk letter:  try again!"),
                  std::string::npos);
      })
      .Pause(4000)
      .Check([] { EXPECT_NE(HeadlessHost::Line(12).find("Enter file/disk ("), std::string::npos); })
      .Key("Esc");
  auto run = Run({"M:"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.consoleLines.empty());
}

}  // namespace

namespace {

TEST_F(MainScreen, UnreadableDriveSectorShowsReadErrorThenTheZeros) {
  std::string image = dir / "shrinking.img";
  testing_support::MakeFatImage(image, 1440, 12);
  testing_support::ScopedEnv drive("DEXLON_DRIVE_B", image);
  host.Pause(5)
      .Check([&] {
        // The medium loses its sectors beyond the first under the editor.
        ASSERT_EQ(testing_support::Run("truncate -s 512 '" + image + "'"), 0);
      })
      .Key("PgDn")
      .Pause(500)
      .Check([] {
        EXPECT_EQ(Cells(2, 64, 11), "Read Error!");
        EXPECT_EQ(HeadlessHost::Attr(2, 64), 0xCF);  // role 1 with the blink bit inverted
      })
      .Pause(3000)
      .Check([] {
        EXPECT_EQ(Cells(2, 64, 11), " Read      ");
        EXPECT_EQ(Cells(2, 27, 28), "Sector:        1 of     2879");
        EXPECT_EQ(Cells(3, 7, 48), std::string(48, '0'));
        EXPECT_NE(sectors::DiskError, 0);
      });
  Run({"B:"});
}

}  // namespace

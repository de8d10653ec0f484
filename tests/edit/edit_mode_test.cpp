// Edit mode through the whole program on the headless host: what each key
// does in hex and in character entry, where the cursor goes (the wrap rules
// of a short last sector included), the colours of the cursor and of changed
// bytes, the status offsets, the help window and the ways out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <iostream>

#include "config/config_block.h"
#include "tests/edit/edit_screen_fixture.h"
#include "ui/windows.h"

namespace edit_tests {
namespace {

using platform::HeadlessHost;
using testing_support::Attrs;
using testing_support::Cells;
using testing_support::PatternByte;

// One run of the program on a fresh host: for tables of cases.
void RunCase(const std::string& target, const std::function<void(HeadlessHost&)>& script) {
  testing_support::ResetProgramState();
  HeadlessHost host;
  script(host);
  testing_support::RunProgram(host, {target});
  EXPECT_TRUE(host.ScriptDone()) << "the script was not used up";
}

TEST_F(EditScreenTest, F3ShowsTheModeTheKeyBarTheStatusAndTheCursor) {
  std::string file = PatternFile("enter.bin", 2048);
  host.Key("F3")
      .Check([] {
        EXPECT_EQ(Cells(2, 64, 6), " Edit ");
        EXPECT_EQ(Attrs(2, 64, 6), std::vector<uint8_t>(6, Name));
        EXPECT_EQ(Cells(25, 4, 8), "Tab:Hex ");
        EXPECT_EQ(Cells(24, 25, 30), " Abs.:        0  Sector:    0 ");
        EXPECT_EQ(Attrs(24, 26, 5), std::vector<uint8_t>(5, Dialog));
        EXPECT_EQ(Attrs(24, 32, 8), std::vector<uint8_t>(8, Name));
        EXPECT_EQ(Attrs(24, 49, 5), std::vector<uint8_t>(5, Name));
        // The dump's last row keeps its eight bytes beside the status.
        EXPECT_EQ(Cells(24, 7, 16), "C8CFD6DDE4EBF2F9");
        EXPECT_EQ(ByteAttrs(0), Three(Cursor));
        EXPECT_EQ(ByteAttrs(1), Three(Odd));
        EXPECT_EQ(HardwareCursor(), OnHigh(0));
        EXPECT_FALSE(platform::CursorHidden());
        EXPECT_EQ(platform::Video.cursorLines, 13);  // a block, shown
      })
      .Keys("Esc Esc y");
  Run({file});
}

// Byte 0 of a patterned file is 00h, byte 1 is 07h.
TEST_F(EditScreenTest, HexEntryTypesTwoDigitsMarksTheByteAndMovesOn) {
  std::string file = PatternFile("hex.bin", 1024);
  host.Keys("F3 a")
      .Check([] {
        EXPECT_EQ(sectors::SectorBuffer[0], 0xA0);
        EXPECT_EQ(ByteCells(0), "A0.");
        EXPECT_EQ(ByteAttrs(0), Three(Cursor));
        EXPECT_EQ(HardwareCursor(), OnLow(0));
      })
      .Key("5")
      .Check([] {
        EXPECT_EQ(sectors::SectorBuffer[0], 0xA5);
        EXPECT_EQ(ByteCells(0), "A5.");
        EXPECT_EQ(ByteAttrs(0), Three(Changed));
        EXPECT_EQ(ByteAttrs(1), Three(Cursor));
        EXPECT_EQ(HardwareCursor(), OnHigh(1));
        EXPECT_EQ(Cells(24, 32, 8), "       1");
      })
      // Upper and lower case are the same digit; the low digit of 7Fh shows
      // its glyph in the character column, as the bytes 32 to 127 do.
      .Keys("F e 7 F")
      .Check([] {
        EXPECT_EQ(sectors::SectorBuffer[1], 0xFE);
        EXPECT_EQ(ByteCells(1), "FE.");
        EXPECT_EQ(ByteCells(2), "7F\x7F");
        EXPECT_EQ(HardwareCursor(), OnHigh(3));
      })
      // Everything else below 256 is ignored, the seven characters between
      // the digits and the letters among them.
      .Keys("g Z : ; < = > ? @ Space ~ C-a BS Enter")
      .Check([] {
        EXPECT_EQ(sectors::SectorBuffer[3], PatternByte(3));
        EXPECT_EQ(HardwareCursor(), OnHigh(3));
      })
      .Keys("Esc Esc y");
  Run({file});
}

TEST_F(EditScreenTest, CharacterEntryTypesEveryByteFrom32To254AsItsGlyph) {
  std::string file = PatternFile("chars.bin", 1024);
  host.Keys("F3 Tab")
      .Check([] { EXPECT_EQ(HardwareCursor(), OnChar(0)); })
      .Type("Qé")  // é is 82h in code page 437
      .Check([] {
        EXPECT_EQ(sectors::SectorBuffer[0], 'Q');
        EXPECT_EQ(sectors::SectorBuffer[1], 0x82);
        EXPECT_EQ(ByteCells(0), "51Q");
        EXPECT_EQ(ByteCells(1), "82\x82");
        EXPECT_EQ(ByteAttrs(0), Three(Changed));
        EXPECT_EQ(ByteAttrs(1), Three(Changed));
        EXPECT_EQ(HardwareCursor(), OnChar(2));
      })
      // Control characters are ignored; the same byte 82h typed as hex
      // shows a dot while F7 is off.
      .Keys("C-a BS Enter Tab 8 2")
      .Check([] {
        EXPECT_EQ(sectors::SectorBuffer[2], 0x82);
        EXPECT_EQ(ByteCells(2), "82.");
      })
      .Keys("Esc Esc y");
  Run({file});
}

TEST_F(EditScreenTest, WithF7OnAByteTypedInHexShowsItsGlyph) {
  std::string file = PatternFile("glyphs.bin", 512);
  host.Keys("F7 F3 8 2").Check([] { EXPECT_EQ(ByteCells(0), "82\x82"); }).Keys("Esc Esc y");
  Run({file});
}

TEST_F(EditScreenTest, TabKeepsAHalfTypedByte) {
  std::string file = PatternFile("tab.bin", 512);
  host.Keys("F3 Right Right 3 Tab")  // byte 1 is 07h: its high digit becomes 3
      .Check([] {
        EXPECT_EQ(sectors::SectorBuffer[1], 0x37);
        EXPECT_EQ(HardwareCursor(), OnChar(1));
      })
      .Key("Tab")
      .Check([] {
        EXPECT_EQ(HardwareCursor(), OnHigh(1));
        EXPECT_EQ(ByteCells(1), "37" + std::string(1, '7'));
      })
      .Keys("Esc Esc y");
  Run({file});
}

struct MoveCase {
  const char* keys;
  std::pair<int, int> cursor;
};

TEST_F(EditScreenTest, CursorMovesInAWholeSector) {
  const MoveCase cases[] = {
      {"Right", OnLow(0)},
      {"Right Right", OnHigh(1)},
      {"Left", OnLow(511)},  // from the high digit of byte 1 to the last byte
      {"Left Left", OnHigh(511)},
      {"Down", OnHigh(24)},
      {"Up", OnHigh(0)},
      {"Down Down Up", OnHigh(24)},
      {"End", OnHigh(511)},
      {"End Down", OnHigh(511)},
      {"End Right Right", OnHigh(0)},
      {"Right Down", OnHigh(24)},  // a move up or down goes to the high digit
      {"End Home", OnHigh(0)},
      {"Tab Left", OnChar(511)},
      {"Tab Right Right", OnChar(2)},
      {"Tab End Right", OnChar(0)},
      {"PgDn PgUp", OnHigh(0)},
  };
  std::string file = PatternFile("moves.bin", 1536);
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.keys);
    RunCase(file, [&](HeadlessHost& h) {
      h.Key("F3").Keys(c.keys).Check([&] {
        EXPECT_EQ(HardwareCursor(), c.cursor);
        EXPECT_EQ(sectors::CurrentSector, 0);
        EXPECT_EQ(Cells(2, 64, 6), " Edit ");
      });
    });
  }
}

// The last sector of a 1000-byte file holds 488 bytes: the cursor never
// reaches the cells past them.
TEST_F(EditScreenTest, CursorWrapsAtTheEndOfAShortLastSector) {
  const MoveCase cases[] = {
      {"Left", OnLow(487)},
      {"End", OnHigh(487)},
      {"End Right Right", OnHigh(0)},
      {"End Up Down", OnHigh(487)},              // 464 + 24 is the last byte
      {"End Up Right Right Down", OnHigh(464)},  // nothing below 465
      {"End Up Right Right Right Down", OnHigh(464)},
      {"End 1 2", OnHigh(0)},  // the low digit of the last byte wraps
      {"Tab Left", OnChar(487)},
      {"Tab End Right", OnChar(0)},
      {"Tab End x", OnChar(0)},
  };
  std::string file = PatternFile("short.bin", 1000);
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.keys);
    RunCase(file, [&](HeadlessHost& h) {
      h.Keys("PgDn F3").Keys(c.keys).Check([&] {
        EXPECT_EQ(sectors::ValidBytes, 488);
        EXPECT_EQ(HardwareCursor(), c.cursor);
      });
    });
  }
}

TEST_F(EditScreenTest, StatusShowsTheCursorsOffsetsInTheTargetAndTheSector) {
  struct Case {
    const char* keys;
    const char* status;
  } cases[] = {
      {"PgDn PgDn PgDn F3", " Abs.:     1536  Sector:    0 "},
      {"PgDn PgDn PgDn F3 Right Right Down", " Abs.:     1561  Sector:   25 "},
      {"PgDn PgDn PgDn F3 End", " Abs.:     2047  Sector:  511 "},
      {"S-F7 PgDn PgDn PgDn F3", " Abs.: 00000600  Sector: 0000 "},
      {"S-F7 PgDn PgDn PgDn F3 End", " Abs.: 000007FF  Sector: 01FF "},
  };
  std::string file = PatternFile("status.bin", 2048);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    RunCase(file, [&](HeadlessHost& h) {
      h.Keys(c.keys).Check([&] { EXPECT_EQ(Cells(24, 25, 30), c.status); });
    });
  }
}

// Past 95 MiB a decimal offset needs a ninth digit, past 4 GiB a hex one a
// ninth; the label moves left into the free cells and the dump's last eight
// bytes on the row stay as they are.
TEST_F(EditScreenTest, WideOffsetsAreShownInFullBesideTheDumpsLastBytes) {
  struct Case {
    int64_t sectors;  // the file's size; End goes to the last one
    const char* keys;
    int from;
    const char* status;
  } cases[] = {
      {8388610, "End F3", 24, " Abs.: 4294967808 Sector:    0 "},
      {8388610, "End F3 End", 24, " Abs.: 4294968319 Sector:  511 "},
      {8388610, "S-F7 End F3", 25, " Abs.: 100000200 Sector: 0000 "},
      {195313, "End F3", 25, " Abs.:  99999744 Sector:    0 "},  // 9 digits at its end
      {195313, "End F3 End", 25, " Abs.: 100000255 Sector:  511 "},
      {1953125001, "End F3", 23, "Abs.: 1000000000000 Sector:    0"},
      {1953125001, "S-F7 End F3", 24, " Abs.: E8D4A51000 Sector: 0000 "},
      // 14 and 15 digits (9 TiB and 91 TiB on): the short label keeps every blank.
      {19531250001, "End F3", 23, " Abs.: 10000000000000 Sec.:    0"},
      {195312500001, "End F3", 23, "Abs.: 100000000000000 Sec.:    0"},
      {int64_t{1} << 40, "End F3 End", 23, "Abs.: 562949953421311 Sec.:  511"},
      {int64_t{1} << 40, "S-F7 End F3 End", 23, "Abs.: 1FFFFFFFFFFFF Sector: 01FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Past the 16 TiB that ext4 takes, on tmpfs.
    testing_support::HugeSparseFile huge;
    std::string file;
    if (c.sectors * 512 >= int64_t{16} << 40) {
      huge = testing_support::MakeHugeSparseFile(static_cast<uint64_t>(c.sectors) * 512);
      if (!huge.whyNot.empty()) {
        std::cout << "skipped: " << huge.whyNot << "\n";
        continue;
      }
      file = huge.path;
    } else {
      file = PatternFile("wide.img", 0);
      if (truncate(file.c_str(), c.sectors * 512) != 0) {
        ADD_FAILURE() << "no sparse file of " << c.sectors << " sectors here";
        continue;
      }
    }
    RunCase(file, [&](HeadlessHost& h) {
      h.Keys(c.keys).Check([&] {
        const std::string status = c.status;
        EXPECT_EQ(Cells(24, c.from, static_cast<int>(status.size())), status);
        EXPECT_EQ(Cells(24, 7, 16), "0000000000000000");
        EXPECT_EQ(Cells(24, 56, 8), "........");
        EXPECT_EQ(Cells(24, 55, 1), " ");
      });
    });
  }
}

TEST_F(EditScreenTest, HelpWindowShowsItsNotesAndTheKeyThatClosesItIsNotTyped) {
  std::string file = PatternFile("help.bin", 1024);
  std::array<uint8_t, platform::ScreenBytes> before{};
  host.Keys("F3 Down")
      .Check([&] { before = Snapshot(); })
      .Key("F10")
      .Check([] {
        EXPECT_NE(HeadlessHost::Line(5).find("Edit Mode Help"), std::string::npos);
        EXPECT_EQ(Cells(7, 17, 46), "Home: Go to first byte    End: Go to last byte");
        EXPECT_EQ(Cells(9, 17, 44), "* Arrow keys move the     * Use 0-9 & A-F to");
        EXPECT_EQ(Cells(10, 17, 47), "  cursor.                   enter new hex data.");
        EXPECT_EQ(Cells(12, 17, 46), "* ESC or F3 exit back     * F4 writes new data");
        EXPECT_EQ(Cells(13, 17, 36), "  to Read mode.             to disk.");
        EXPECT_EQ(Cells(15, 17, 47), "* TAB selects Hex or      * In ASCII mode, type");
        EXPECT_EQ(Cells(16, 17, 37), "  ASCII edit mode.          new text.");
        EXPECT_EQ(Cells(18, 22, 34), "[*] Press any key to exit Help [*]");
        EXPECT_EQ(HeadlessHost::Attr(7, 17), HelpBright);  // Home
        EXPECT_EQ(HeadlessHost::Attr(7, 21), HelpNormal);
        EXPECT_EQ(HeadlessHost::Attr(7, 43), HelpBright);  // End
        EXPECT_EQ(HeadlessHost::Attr(9, 17), HelpNormal);
        EXPECT_EQ(HeadlessHost::Attr(9, 19), HelpBright);   // Arrow keys
        EXPECT_EQ(HeadlessHost::Attr(9, 49), HelpBright);   // 0-9
        EXPECT_EQ(HeadlessHost::Attr(12, 45), HelpBright);  // F4
        EXPECT_EQ(HeadlessHost::Attr(18, 23), HelpBright);  // *
        EXPECT_EQ(HeadlessHost::Attr(18, 26), HelpBright);  // Press any key
        EXPECT_EQ(HeadlessHost::Attr(6, 15), HelpNormal);   // the frame
        EXPECT_TRUE(platform::CursorHidden());
      })
      .Key("A")  // a hex digit: it only closes the help
      .Check([&] {
        EXPECT_EQ(sectors::SectorBuffer[24], PatternByte(24));
        EXPECT_EQ(HardwareCursor(), OnHigh(24));
        EXPECT_EQ(ui::OpenWindowCount(), 0);
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_FALSE(platform::CursorHidden());
      })
      // A button held on the position bar's up arrow only closes it too.
      .Key("F10")
      .Press(3, 2)
      .Pause(800)
      .Release(3, 2)
      .Pause(200)
      .Check([&] {
        EXPECT_EQ(ui::OpenWindowCount(), 0);
        EXPECT_EQ(HardwareCursor(), OnHigh(24));
      })
      .Keys("Esc Esc y");
  Run({file});
}

// The arrows of the position bar keep their keys in edit mode; the labels
// of the edit key bar give theirs; other clicks do nothing.
TEST_F(EditScreenTest, ClicksOnTheEditKeyBar) {
  std::string file = PatternFile("mouse.bin", 1024);
  host.Key("F3")
      .Click(25, 5)  // Tab:Hex <-> ASCII
      .Check([] { EXPECT_EQ(HardwareCursor(), OnChar(0)); })
      .Click(25, 18)
      .Check([] { EXPECT_EQ(HardwareCursor(), OnHigh(0)); })
      .Click(24, 2)  // the down arrow: Down, which repeats while held
      .Pause(200)
      .Check([] { EXPECT_EQ(HardwareCursor(), OnHigh(24)); })
      .Click(10, 30)  // a dump cell
      .Click(25, 19)  // between two labels
      .Check([] {
        EXPECT_EQ(HardwareCursor(), OnHigh(24));
        EXPECT_EQ(Cells(2, 64, 6), " Edit ");
      })
      .Click(25, 72)  // F10:Help
      .Check([] { EXPECT_NE(HeadlessHost::Line(5).find("Edit Mode Help"), std::string::npos); })
      .Click(12, 30)
      .Click(25, 50)  // F4:Write sector to disk
      .Check([] { EXPECT_EQ(Cells(12, 26, 24), "ARE YOU SURE you want to"); })
      .Key("n")
      .Click(25, 30)  // F3:Return to Read mode
      .Check([] { EXPECT_EQ(Cells(2, 64, 6), " Read "); })
      .Keys("Esc y");
  Run({file});
}

// Esc and F3 read the sector again: the screen from before F3 comes back and
// the file is byte-identical.
TEST_F(EditScreenTest, EscAndF3ThrowTheChangesAwayAndBringTheScreenBack) {
  for (const char* leave : {"Esc", "F3"}) {
    SCOPED_TRACE(leave);
    std::string file = PatternFile("leave.bin", 1000);
    RunCase(file, [&](HeadlessHost& h) {
      auto before = std::make_shared<std::array<uint8_t, platform::ScreenBytes>>();
      h.Key("PgDn")
          .Check([before] { *before = Snapshot(); })
          .Keys("F3 1 2 3 Tab x y z")
          .Key(leave)
          .Check([before] {
            EXPECT_TRUE(Snapshot() == *before);
            EXPECT_EQ(sectors::SectorBuffer[0], PatternByte(512));
            EXPECT_TRUE(platform::CursorHidden());
          })
          .Keys("Esc y");
    });
    EXPECT_EQ(testing_support::ReadBytes(file), [] {
      std::vector<uint8_t> bytes(1000);
      for (int i = 0; i < 1000; ++i) bytes[i] = PatternByte(i);
      return bytes;
    }());
  }
}

// A read that fails after Esc (here an image cut short under the program):
// the dump shows what the buffer holds now, never the bytes of before.
TEST_F(EditScreenTest, AFailedReReadRedrawsTheDumpFromTheBuffer) {
  std::string image = dir / "floppy.img";
  testing_support::MakeFatImage(image, 1440);
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", image);
  host.Key("PgDn")
      .Check([] { EXPECT_EQ(ByteCells(0), "F0."); })  // the first FAT starts F0 FF FF
      .Keys("F3 7 7")
      .Check([&] { ASSERT_EQ(truncate(image.c_str(), 512), 0); })
      .Key("Esc")
      .Pause(4000)
      .Check([] {
        EXPECT_EQ(Cells(2, 64, 6), " Read ");
        EXPECT_EQ(ByteCells(0), "00.");
        EXPECT_EQ(ByteCells(1), "00.");
        EXPECT_EQ(ByteAttrs(0), Three(Even));
        EXPECT_EQ(Cells(24, 25, 30), std::string(30, ' '));
      })
      .Keys("Esc y");
  Run({"A:"});
}

// Bytes changed by another program while the sector was edited are shown,
// not the picture of before.
TEST_F(EditScreenTest, BytesChangedMeanwhileAreShownAfterEsc) {
  std::string file = PatternFile("shared.bin", 1024);
  host.Keys("F3 1 1")
      .Check([&] {
        FILE* f = fopen(file.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        fseek(f, 5, SEEK_SET);
        fputc(0xEE, f);
        fclose(f);
      })
      .Key("Esc")
      .Check([] {
        EXPECT_EQ(ByteCells(5), "EE.");
        EXPECT_EQ(ByteCells(0), "00.");
        EXPECT_EQ(ByteAttrs(0), Three(Even));
      })
      .Keys("Esc y");
  Run({file});
}

TEST_F(EditScreenTest, F4AnsweredNoKeepsEditingWithEveryChangeMarked) {
  std::string file = PatternFile("no.bin", 1024);
  host.Keys("F3 1 2 Right Right")
      .Key("F4")
      .Check([] { EXPECT_EQ(Cells(16, 26, 16), "number        0?"); })
      .Key("n")
      .Check([] {
        EXPECT_EQ(Cells(2, 64, 6), " Edit ");
        EXPECT_EQ(sectors::SectorBuffer[0], 0x12);
        EXPECT_EQ(ByteAttrs(0), Three(Changed));
        EXPECT_EQ(ByteAttrs(1), Three(Odd));
        EXPECT_EQ(ByteAttrs(2), Three(Cursor));
        EXPECT_EQ(HardwareCursor(), OnHigh(2));
        EXPECT_FALSE(platform::CursorHidden());
      })
      .Keys("Esc Esc y");
  Run({file});
  EXPECT_EQ(testing_support::ReadBytes(file)[0], PatternByte(0));
}

TEST_F(EditScreenTest, F4AnsweredYesWritesEndsEditModeAndRedrawsInNormalColours) {
  std::string file = PatternFile("yes.bin", 1024);
  host.Keys("F3 1 2 End 3 4 F4 y")
      .Check([] {
        EXPECT_EQ(Cells(2, 64, 6), " Read ");
        EXPECT_EQ(Cells(25, 4, 7), "F1:Save");
        EXPECT_EQ(ByteCells(0), "12.");
        EXPECT_EQ(ByteAttrs(0), Three(Even));
        EXPECT_EQ(ByteCells(511), "344");
        EXPECT_EQ(ByteAttrs(511), Three(Odd));
        EXPECT_EQ(Cells(24, 25, 30), std::string(30, ' '));
        EXPECT_TRUE(platform::CursorHidden());
      })
      .Keys("Esc y");
  Run({file});
}

// The option off (a customized executable): F4 writes at once.
TEST_F(EditScreenTest, WithoutConfirmWritesF4WritesAtOnce) {
  std::string file = PatternFile("quick.bin", 1024);
  testing_support::RunOptions options;
  options.beforeStart = [] { config::ConfigRecord()[config::RecordConfirmWrites] = 0; };
  host.Keys("F3 A B F4").Check([] { EXPECT_EQ(Cells(2, 64, 6), " Read "); }).Keys("Esc y");
  Run({file}, options);
  EXPECT_EQ(testing_support::ReadBytes(file)[0], 0xAB);
}

// PgUp, PgDn and every key without a meaning here leave edit mode where it is.
TEST_F(EditScreenTest, OtherKeysNeitherLeaveTheSectorNorChangeIt) {
  std::string file = PatternFile("stay.bin", 3 * 512);
  host.Keys("PgDn F3 PgDn PgUp Home Ins Del F7 S-F7 A-F7 F5 F1 F9 C-r Break")
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 1);
        EXPECT_EQ(Cells(2, 64, 6), " Edit ");
        EXPECT_FALSE(view::ShowAllChars);
        EXPECT_EQ(ui::OpenWindowCount(), 0);
        for (int o = 0; o < 512; ++o) ASSERT_EQ(sectors::SectorBuffer[o], PatternByte(512 + o));
      })
      .Keys("Esc Esc y");
  Run({file});
}

TEST_F(EditScreenTest, ASectorWithoutBytesOnlyClicks) {
  std::string empty = PatternFile("empty.bin", 0);
  host.Key("F3").Check([&] {
    EXPECT_EQ(host.Tones(), std::vector<platform::ToneRecord>{ClickTone});
    EXPECT_EQ(Cells(2, 64, 6), " Read ");
    EXPECT_EQ(Cells(25, 4, 7), "F1:Save");
  });
  Run({empty});
  EXPECT_EQ(testing_support::ReadBytes(empty).size(), 0u);

  // A file cut short under the program: the sector it lost has no byte.
  std::string cut = PatternFile("cut.bin", 4 * 512);
  RunCase(cut, [&](HeadlessHost& h) {
    h.Check([&] { ASSERT_EQ(truncate(cut.c_str(), 0), 0); }).Keys("PgDn F3").Check([&] {
      EXPECT_EQ(sectors::ValidBytes, 0);
      EXPECT_EQ(h.Tones(), std::vector<platform::ToneRecord>{ClickTone});
      EXPECT_EQ(Cells(2, 64, 6), " Read ");
    });
  });
  EXPECT_EQ(testing_support::ReadBytes(cut).size(), 0u);
}

}  // namespace
}  // namespace edit_tests

// F4, Shift-F4 and Ctrl-R on the real program: their dialogs, the limits
// of what they take, hex mode, and offsets past 4 GiB.
#include <gtest/gtest.h>

#include "config/colour_scheme.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/sector_fields.h"
#include "view/sector_view.h"

namespace {

using platform::HeadlessHost;
using platform::ToneRecord;
using testing_support::Cells;

const ToneRecord ClickTone{1000, 10};

uint8_t FoundAttr() {
  return config::RoleAttr(config::RoleFound);
}

class Seek : public testing_support::EditorTest {};

TEST_F(Seek, TheThreeDialogs) {
  struct Case {
    const char* key;
    const char* title;   // on the top frame line
    const char* prompt;  // at row 12, column 22
    int fieldColumn;
  } cases[] = {
      {"F4", "[ SEEK a sector ]", "Sector number to seek: ", 45},
      {"S-F4", "[ SEEK Offset ]", "Byte offset to seek: ", 43},
      {"C-r", "[ Highlight Records ]", "Enter Record Length:", 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    testing_support::ResetProgramState();
    std::string file = PatternFile("dialog.bin", 4096);
    HeadlessHost h;
    h.Key(c.key).Check([&] {
      EXPECT_NE(HeadlessHost::Line(10).find(c.title), std::string::npos) << HeadlessHost::Line(10);
      EXPECT_EQ(Cells(10, 20, 1), "╒");
      EXPECT_EQ(Cells(14, 60, 1), "╛");
      EXPECT_EQ(Cells(12, 22, static_cast<int>(std::string(c.prompt).size())), c.prompt);
      EXPECT_EQ(platform::HeadlessHost::Attr(12, 22), config::RoleAttr(config::RoleSectorDialog));
      int row = 0, col = 0;
      ui::GetCursor(row, col);
      EXPECT_EQ(row, 12);
      EXPECT_EQ(col, c.fieldColumn);
    });
    h.Key("Esc");
    testing_support::RunProgram(h, {file});
    EXPECT_TRUE(h.ScriptDone());
  }
}

TEST(SeekSector, WhereF4Goes) {
  struct Case {
    const char* typed;
    bool hex;
    const char* end;  // the key that ends the field
    int32_t sector;   // from sector 3 of 0..19
  } cases[] = {
      {"7", false, "Enter", 7},  {"999", false, "Enter", 19}, {"+4", false, "Enter", 4},
      {"", false, "Enter", 3},   {"7", false, "Esc", 3},      {"A", true, "Enter", 10},
      {"13", true, "Enter", 19}, {"$B", false, "Enter", 11},  {"5", false, "F2", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.hex ? " hex " : " ") + c.end);
    testing_support::ResetProgramState();
    testing_support::TempDir dir;
    testing_support::WritePatternFile(dir / "f4.bin", 20 * 512);
    HeadlessHost h;
    if (c.hex) h.Key("S-F7");
    h.Keys("PgDn PgDn PgDn F4 C-e").Type(c.typed).Key(c.end).Pause(5).Check([&] {
      EXPECT_EQ(sectors::CurrentSector, c.sector);
      EXPECT_EQ(view::StartSectorText, c.typed);  // kept, Esc or not
    });
    testing_support::RunProgram(h, {dir / "f4.bin"});
    EXPECT_TRUE(h.ScriptDone());
  }
}

// Sector numbers are not cut to 16 bits, and the field holds all seven
// digits of a large target's last sector.
TEST_F(Seek, F4ReachesTheSectorsOfALargeTarget) {
  std::string file = dir / "large.img";
  ASSERT_EQ(testing_support::Run("truncate -s 1G '" + file + "'"), 0);  // sectors 0 to 2097151
  host.Key("F4").Type("2097150").Key("Enter").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 2097150);
    EXPECT_EQ(Cells(2, 27, 28), "Sector:  2097150 of  2097151");
  });
  Run({file});
}

TEST(SeekOffset, WhereShiftF4GoesAndWhatItPaints) {
  struct Case {
    const char* typed;
    bool hex;
    int32_t sector;  // -1: the view stays (at sector 1)
    int offset;
  } cases[] = {
      {"0", false, 0, 0},    {"512", false, 1, 0},   {"700", false, 1, 188}, {"200", true, 1, 0},
      {"3FF", true, 1, 511}, {"1536", false, -1, 0}, {"", false, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.hex ? " hex" : ""));
    testing_support::ResetProgramState();
    testing_support::TempDir dir;
    testing_support::WritePatternFile(dir / "sf4.bin", 3 * 512);  // sectors 0 to 2
    HeadlessHost h;
    if (c.hex) h.Key("S-F7");
    h.Keys("PgDn S-F4").Type(c.typed).Key("Enter").Pause(5).Check([&] {
      const int32_t sector = c.sector < 0 ? 1 : c.sector;
      EXPECT_EQ(sectors::CurrentSector, sector);
      EXPECT_EQ(search::MatchShown, c.sector >= 0);
      const int row = 3 + c.offset / 24;
      const uint8_t attr = HeadlessHost::Attr(row, 56 + c.offset % 24);
      EXPECT_EQ(attr == FoundAttr(), c.sector >= 0);
      if (c.sector >= 0) {
        EXPECT_EQ(HeadlessHost::Attr(row, 7 + 2 * (c.offset % 24)), FoundAttr());
        // The byte itself, in both columns.
        const uint8_t b = testing_support::PatternByte(512 * sector + c.offset);
        EXPECT_EQ(HeadlessHost::Char(row, 56 + c.offset % 24), b);
      }
      // Either way the pattern and the sector text are gone.
      EXPECT_TRUE(search::SearchPattern.empty());
      EXPECT_TRUE(view::StartSectorText.empty());
    });
    h.Key("S-F8").Pause(5).Check([&] { EXPECT_EQ(h.Tones().back(), ClickTone); });
    testing_support::RunProgram(h, {dir / "sf4.bin"});
    EXPECT_TRUE(h.ScriptDone());
  }
}

// The short last sector of a 1000-byte file: an offset past the end but in
// that sector moves there and marks the place, showing no invented byte.
TEST_F(Seek, ShiftF4PastTheEndInTheLastSector) {
  std::string file = PatternFile("t1000.bin", 1000);
  host.Key("S-F4").Type("1010").Key("Enter").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 1);
    const int o = 1010 - 512;  // 498: row 23, position 18
    EXPECT_EQ(HeadlessHost::Attr(23, 56 + 18), FoundAttr());
    EXPECT_EQ(HeadlessHost::Attr(23, 7 + 36), FoundAttr());
    EXPECT_EQ(Cells(23, 7 + 36, 2), "  ");
    EXPECT_EQ(Cells(23, 56 + 18, 1), " ");
    EXPECT_EQ(search::MatchOffset, o);
  });
  Run({file});
}

// Offsets are read in 64 bits: the sector of byte 4 GiB + 512 + 7 of a
// sparse file, by decimal and by hex digits (nine of them).
TEST_F(Seek, ShiftF4PastFourGigabytes) {
  std::string file = dir / "sparse.img";
  ASSERT_EQ(testing_support::Run("truncate -s 5G '" + file + "' && printf Z | dd of='" + file +
                                 "' bs=1 seek=4294967815 conv=notrunc status=none"),
            0);
  host.Key("S-F4").Type("4294967815").Key("Enter").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 8388609);
    EXPECT_EQ(search::MatchOffset, 7);
    EXPECT_EQ(Cells(3, 56 + 7, 1), "Z");
    EXPECT_EQ(Cells(3, 7 + 14, 2), "5A");
    EXPECT_EQ(HeadlessHost::Attr(3, 56 + 7), FoundAttr());
  });
  host.Keys("Home S-F7 S-F4").Type("100000207").Key("Enter").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 8388609);
    EXPECT_EQ(Cells(3, 56 + 7, 1), "Z");
  });
  Run({file});
}

// A text that is no number in the current radix is refused with a click
// and stays in the field to be mended: the place is never lost to sector 0.
// Every field that takes a sector, an offset or a length.
TEST(NumberFields, TextThatIsNoNumberIsRefusedAndKept) {
  struct Field {
    const char* name;
    const char* keys;    // up to the field, emptied
    const char* before;  // typed (and ended by Enter) first, for F6 and F8
    int row, col;        // where the field is
  } fields[] = {
      {"F4", "F4 C-e", "", 12, 45},        {"Shift-F4", "S-F4 C-e", "", 12, 43},
      {"Ctrl-R", "C-r C-e", "", 12, 43},   {"F6 start", "F6 C-e", "41", 16, 32},
      {"F8 start", "F8 C-e", "x", 14, 32}, {"Ctrl-F start", "C-f C-e", "x", 13, 32},
  };
  struct Text {
    const char* typed;
    bool hex;
  } texts[] = {{"abc", false}, {"0x10", false}, {"12 34", false}, {"-5", false},
               {"0x10", true}, {"12 34", true}, {"-5", true},     {"xyz", true}};
  for (const Field& f : fields) {
    for (const Text& t : texts) {
      SCOPED_TRACE(std::string(f.name) + ": '" + t.typed + "'" + (t.hex ? " hex" : ""));
      testing_support::ResetProgramState();
      testing_support::TempDir dir;
      testing_support::WritePatternFile(dir / "n.bin", 20 * 512);
      HeadlessHost h;
      if (t.hex) h.Key("S-F7");
      h.Keys("PgDn PgDn PgDn").Keys(f.keys);
      if (*f.before) h.Type(f.before).Keys("Enter C-e");
      if (std::string(f.name) == "F8 start") h.Keys("Enter C-e");  // no replacement
      // A short field clicks when it is full: only the Enter's tones count.
      std::string shown;
      h.Type(t.typed)
          .Check([&] {
            shown = Cells(f.row, f.col, 5);
            h.ClearTones();
          })
          .Key("Enter")
          .Pause(5)
          .Check([&] {
            EXPECT_EQ(h.Tones(), std::vector<ToneRecord>{ClickTone});
            EXPECT_GT(ui::OpenWindowCount(), 0) << "the dialog stays";
            EXPECT_EQ(Cells(f.row, f.col, 5), shown) << "kept in the field";
            EXPECT_NE(shown.substr(0, 2), "  ");
            EXPECT_EQ(sectors::CurrentSector, 3);
          })
          .Key("Esc")
          .Pause(5)
          .Check([] {
            EXPECT_EQ(sectors::CurrentSector, 3) << "the place kept";
            EXPECT_FALSE(view::RecordHighlight);
          });
      testing_support::RunProgram(h, {dir / "n.bin"});
      EXPECT_TRUE(h.ScriptDone());
    }
  }
}

// A number mended in the field is taken as usual.
TEST_F(Seek, ANumberMendedAfterTheClickIsTaken) {
  std::string file = PatternFile("m.bin", 20 * 512);
  host.Key("F4").Type("1 2").Key("Enter").Keys("End Left BS").Key("Enter").Pause(5).Check([&] {
    EXPECT_EQ(host.Tones(), std::vector<ToneRecord>{ClickTone});
    EXPECT_EQ(sectors::CurrentSector, 12);
  });
  Run({file});
}

TEST(RecordHighlight, OnWithALengthOffAtOnceOtherwise) {
  struct Case {
    const char* typed;
    bool hex;
    const char* end;
    bool on;
    int16_t length;
  } cases[] = {
      {"100", false, "Enter", true, 100}, {"10", true, "Enter", true, 16},
      {"0", false, "Enter", false, 0},    {"", false, "Enter", false, 0},
      {"24", false, "Esc", false, 24},    {"8000", true, "Enter", false, -32768},
      {"FFFF", true, "Enter", false, -1}, {"7FFF", true, "Enter", true, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.hex ? " hex " : " ") + c.end);
    testing_support::ResetProgramState();
    testing_support::TempDir dir;
    testing_support::WritePatternFile(dir / "rec.bin", 2048);
    HeadlessHost h;
    if (c.hex) h.Key("S-F7");
    h.Keys("C-r C-e").Type(c.typed).Key(c.end).Pause(5).Check([&] {
      EXPECT_EQ(view::RecordHighlight, c.on);
      EXPECT_EQ(view::RecordLength, c.length);
      EXPECT_EQ(view::RecordLengthText, c.typed);
    });
    // On: the next Ctrl-R switches it off without a dialog. Off: it asks again.
    h.Key("C-r").Pause(5).Check([&] {
      EXPECT_EQ(view::RecordHighlight, !c.on);  // on while its dialog asks
      EXPECT_EQ(HeadlessHost::Line(10).find("Highlight Records") != std::string::npos, !c.on);
    });
    if (!c.on) h.Key("Esc");
    testing_support::RunProgram(h, {dir / "rec.bin"});
    EXPECT_TRUE(h.ScriptDone());
  }
}

// Switched off, the record colours go at once; the dump's own pattern is back.
TEST_F(Seek, RecordColoursComeAndGo) {
  std::string file = PatternFile("colours.bin", 2048);
  host.Key("C-r").Type("3").Key("Enter").Pause(5).Check([&] {
    // Records of three bytes from offset 0: 0-2, 3-5 in the other colour.
    EXPECT_EQ(HeadlessHost::Attr(3, 56), HeadlessHost::Attr(3, 58));
    EXPECT_NE(HeadlessHost::Attr(3, 58), HeadlessHost::Attr(3, 59));
  });
  host.Key("C-r").Pause(5).Check([&] {
    const uint8_t even = config::RoleAttr(config::RoleEvenMain);
    const uint8_t odd = config::RoleAttr(config::RoleHeadingOdd);
    EXPECT_EQ(HeadlessHost::Attr(3, 56), even);
    EXPECT_EQ(HeadlessHost::Attr(3, 57), odd);
    EXPECT_EQ(HeadlessHost::Attr(3, 58), even);
  });
  Run({file});
}

}  // namespace

// On a target of 2^40 sectors (tmpfs: past ext4's 16 TiB) each sector field
// takes all 13 digits of the last sector and the offset field all 15 of the
// last byte, inside their windows, whose right edges stay as drawn.
TEST(SeekFields, TheLargestTargetsNumbersFitTheirWindows) {
  testing_support::ResetProgramState();
  testing_support::HugeSparseFile huge =
      testing_support::MakeHugeSparseFile(uint64_t{1} << 49);  // 2^40 sectors
  if (!huge.whyNot.empty()) GTEST_SKIP() << huge.whyNot;
  testing_support::TempDir dir;
  HeadlessHost h;
  std::string edge;
  auto field = [&](const char* opens, int row, int col, const std::string& typed, int rightEdge) {
    h.Key(opens).Pause(5).Check([&, row, rightEdge] { edge = Cells(row, rightEdge, 1); });
    h.Key("C-e").Type(typed).Check([&, row, col, typed, rightEdge] {
      EXPECT_EQ(Cells(row, col, static_cast<int>(typed.size()) + 1), typed + " ") << opens;
      EXPECT_EQ(Cells(row, rightEdge, 1), edge) << opens;
    });
  };
  field("F4", 12, 45, "1099511627774", 59);
  // The position bar's thumb at row 4 + trunc(sector x 19 / last), in 64 bits.
  h.Key("Enter").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 1099511627774);
    EXPECT_EQ(Cells(22, 2, 1), "\u2666");
  });
  h.Key("F4").Key("C-e").Type("549755813888").Key("Enter").Pause(5).Check([] {
    EXPECT_EQ(Cells(13, 2, 1), "\u2666");  // 2^39: 9.5 rows down
  });
  field("S-F4", 12, 43, "562949953421311", 59);
  h.Key("Enter").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 1099511627775);
    EXPECT_EQ(search::MatchOffset, 511);
    EXPECT_EQ(Cells(23, 2, 1), "\u2666");
  });
  h.Key("F1").Pause(5).Type(dir / "saved.rec").Key("Enter").Pause(5);
  field("S-F2", 12, 39, "1099511627773", 64);
  h.Key("Enter").Type("1099511627775").Check([] {
    EXPECT_EQ(Cells(13, 39, 14), "1099511627775 ");
  });
  h.Key("Enter").Pause(5).Check([] { EXPECT_EQ(sectors::CurrentSector, 1099511627775); });
  h.Key("F8").Key("C-e").Type("x").Key("Enter").Key("C-e").Key("Enter");
  h.Key("C-e").Type("1099511627775").Check([] { EXPECT_EQ(Cells(14, 32, 14), "1099511627775 "); });
  h.Key("Esc").Pause(5);
  testing_support::RunProgram(h, {huge.path});
  EXPECT_TRUE(h.ScriptDone());
  EXPECT_EQ(testing_support::ReadBytes(dir / "saved.rec").size(), 3u * 512);
}

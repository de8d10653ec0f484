// Shift-F1, the "Bad Sectors" window, and DEXLON_MAPFILE: the set listed,
// the next bad sector, a sector read again, maps saved and loaded, the set
// forgotten, and the setting's map loaded at start and written back.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "sectors/bad_sectors.h"
#include "sectors/mapfile.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"

namespace {

using platform::HeadlessHost;
using sectors::BadSectorRange;
using testing_support::Cells;
using testing_support::EditorTest;
using testing_support::ScopedEnv;

bool Shows(const std::string& text) {
  return HeadlessHost::ScreenText().find(text) != std::string::npos;
}

class BadSectorsWindow : public EditorTest {
 protected:
  void WriteText(const std::string& path, const std::string& text) {
    testing_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = testing_support::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }
  std::vector<sectors::MapBlock> BlocksOf(const std::string& path) {
    const sectors::MapParse parse = sectors::ParseMapfile(ReadText(path));
    EXPECT_TRUE(parse.ok) << parse.line << " " << parse.reason;
    return parse.map.blocks;
  }
};

TEST_F(BadSectorsWindow, ListsGoesToTheNextRetriesAndWritesTheSettingBack) {
  const std::string file = PatternFile("disk.bin", 64 * 512);
  const std::string map = dir / "disk.map";
  WriteText(map,
            "0x0 +\n0x0 0xA00 +\n0xA00 0x400 -\n0xE00 0x200 +\n0x1000 0x200 *\n"
            "0x1200 0x6E00 +\n");
  ScopedEnv setting("DEXLON_MAPFILE", map);
  host.PlanReadFault(6);  // 5 reads when asked again, 6 does not
  host.Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{5, 6}, {8, 8}}));
      })
      .Key("S-F1")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows("[ Bad Sectors ]"));
        EXPECT_TRUE(Shows("3 sectors unreadable, in 2 ranges:"));
        EXPECT_TRUE(Shows("                   5 - 6  (2 sectors)"));
        EXPECT_TRUE(Shows("                       8  (1 sector)"));
      })
      .Key("n")
      .Pause(5)
      .Check([&] {
        // No read and no pause: the sector of the set is shown as it is.
        EXPECT_EQ(sectors::CurrentSector, 5);
        EXPECT_EQ(Cells(2, 70, 5), "(BAD)");
        EXPECT_EQ(Cells(3, 7, 2), "??");
        EXPECT_FALSE(Shows("[ Bad Sectors ]"));
        EXPECT_EQ(host.ReadAttempts(6), 0);
      })
      .Keys("S-F1 r")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows("Sector 5 reads"));
        EXPECT_NE(Cells(3, 7, 2), "??");
      })
      .Pause(3500)
      .Check([] { EXPECT_TRUE(Shows("2 sectors unreadable, in 2 ranges:")); })
      .Key("Esc")
      .Pause(5)
      .Check([&] {
        // Written back after the command that changed the set: 5 is no
        // longer bad, but untried (no rescue has copied it), and the map's
        // own word for 8 is kept.
        EXPECT_EQ(BlocksOf(map), (std::vector<sectors::MapBlock>{{0, 0xA00, '+'},
                                                                 {0xA00, 0x200, '?'},
                                                                 {0xC00, 0x200, '-'},
                                                                 {0xE00, 0x200, '+'},
                                                                 {0x1000, 0x200, '*'},
                                                                 {0x1200, 0x6E00, '+'}}));
      })
      .Keys("PgDn S-F1 r")
      .Pause(5)
      .Check([&] {
        EXPECT_TRUE(Shows("Sector 6 is still unreadable"));
        EXPECT_EQ(host.ReadAttempts(6), 2);
      })
      .Pause(3500)
      .Keys("Esc Esc y");
  Run({file});
}

TEST_F(BadSectorsWindow, SavesLoadsAndForgets) {
  const std::string file = PatternFile("disk.bin", 64 * 512);
  const std::string saved = dir / "saved.map", broken = dir / "broken.map";
  WriteText(broken, "0x0 +\n0x0 0x400 +\n0x200 0x400 -\n");
  for (int s = 20; s <= 22; ++s) host.PlanReadFault(s);
  host.Keys("F4").Type("21").Key("Enter");
  host.Pause(3500)
      .Keys("S-F1 s")
      .Type(saved)
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows("Map saved: 1 bad sector")); })
      .Pause(3500)
      .Key("l")
      .Key("C-e")
      .Type(broken)
      .Key("Enter")
      .Pause(5)
      .Check(
          [] { EXPECT_TRUE(Shows("Bad map, line 3: overlaps the block before: nothing loaded")); })
      .Pause(3500)
      .Key("c")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows("Forget every bad sector?")); })
      .Key("y")
      .Pause(3500)
      .Check([&] {
        // The current sector left the set: it is read again, and joins it
        // again.
        EXPECT_EQ(host.ReadAttempts(21), 4);
        EXPECT_TRUE(Shows("1 sector unreadable, in 1 range:"));
      })
      .Key("l")
      .Key("C-e")
      .Type(saved)
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows("Map loaded: 1 bad sector")); })
      .Pause(3500)
      .Keys("Esc Esc y");
  Run({file});
  EXPECT_EQ(BlocksOf(saved),
            (std::vector<sectors::MapBlock>{
                {0, 21 * 512, '?'}, {21 * 512, 512, '-'}, {22 * 512, 42 * 512, '?'}}));
}

// A setting's map that is malformed is told, not used, and never written.
TEST_F(BadSectorsWindow, AMalformedSettingMapIsToldAndLeftAlone) {
  const std::string file = PatternFile("disk.bin", 8 * 512);
  const std::string map = dir / "disk.map";
  const std::string text = "0x0 +\n0x0 0x200 +\n0x200 0x200 X\n";
  WriteText(map, text);
  ScopedEnv setting("DEXLON_MAPFILE", map);
  host.PlanReadFault(2);
  host.Pause(5)
      .Check([] { EXPECT_TRUE(Shows("DEXLON_MAPFILE: Bad map, line 3: not a status; not used")); })
      .Pause(6000)
      .Keys("PgDn PgDn")
      .Pause(3500)
      .Keys("Esc y");
  Run({file});
  EXPECT_EQ(sectors::BadSectorCount(), 1) << "sector 2 was found, the map left alone";
  EXPECT_EQ(ReadText(map), text);
}

}  // namespace

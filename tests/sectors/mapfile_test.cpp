// Rescue mapfiles: read as ddrescue writes them, malformed ones refused
// with their line, and the bad-sector set written as a map that keeps what
// a loaded map said of the sectors the editor never read.
#include "sectors/mapfile.h"

#include <gtest/gtest.h>

#include <vector>

#include "sectors/bad_sector_map.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using sectors::MapBlock;
using testing_support::TempDir;

// The bytes of the string go out as they are, so a map's line ends and its missing or extra fields
// reach the loader just as the test spells them.
void WriteText(const std::string& path, const std::string& text) {
  testing_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = testing_support::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// As ddrescue 1.27 writes it, for an 8192-sector image with 100-109 bad.
constexpr char DdrescueMap[] =
    "# Mapfile. Created by GNU ddrescue version 1.27\n"
    "# Command line: ddrescue /dev/loop0 out.img out.map\n"
    "# Start time:   2026-12-25 13:51:00\n"
    "# Current time: 2026-12-25 13:51:02\n"
    "# Finished\n"
    "# current_pos  current_status  current_pass\n"
    "0x0000C800     +               1\n"
    "#      pos        size  status\n"
    "0x00000000  0x0000C800  +\n"
    "0x0000C800  0x00001400  -\n"
    "0x0000DC00  0x003F2400  +\n";

// Positions and sizes in a map are bytes: 0xC800 is 100 * 512, 0x1400 is ten sectors, and the last
// block ends at 0xDC00 + 0x3F2400 = 0x400000, which is 8192 sectors.
TEST(Mapfile, ReadsWhatDdrescueWrites) {
  const sectors::MapParse parse = sectors::ParseMapfile(DdrescueMap);
  ASSERT_TRUE(parse.ok) << parse.line << ": " << parse.reason;
  EXPECT_EQ(parse.map.currentPos, 0xC800);
  EXPECT_EQ(parse.map.currentStatus, '+');
  EXPECT_EQ(parse.map.currentPass, 1);
  EXPECT_EQ(
      parse.map.blocks,
      (std::vector<MapBlock>{{0, 0xC800, '+'}, {0xC800, 0x1400, '-'}, {0xDC00, 0x3F2400, '+'}}));
  // Written again, it reads back the same.
  const sectors::MapParse again = sectors::ParseMapfile(sectors::FormatMapfile(parse.map));
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.map.blocks, parse.map.blocks);
  // Older maps have no pass; numbers may be decimal.
  const sectors::MapParse old = sectors::ParseMapfile("0 ?\n0 1024 ?\n1024 512 *\r\n");
  ASSERT_TRUE(old.ok) << old.reason;
  // The last line ends in a carriage return and a newline; the status must still come out as '*'
  // alone.
  EXPECT_EQ(old.map.blocks.back(), (MapBlock{1024, 512, '*'}));
}

TEST(Mapfile, MalformedMapsAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    // The exact wording matters, since MapLoadText shows it to the user after the line number. The
    // last case is about overflow: 0x7FFFFFFFFFFFFE00 still fits in 63 bits, but adding 0x400 to
    // it does not.
    const char* reason;
  } cases[] = {
      {"0x0 +\n0x0 0x400 +\n0x200 0x400 -\n", 3, "overlaps the block before"},
      {"0x0 +\n0x0 0x400 +\n0x600 0x400 -\n", 3, "a gap before it"},
      {"0x0 +\n# c\n0x0 0x400 X\n", 3, "not a status"},
      {"0x0 +\n0x0 0x0 +\n", 2, "a size of 0"},
      {"0x0 +\n0x0 0x400 +\n0x400 -0x200 -\n", 3, "not a number"},
      {"0x0 +\n0x100 0x400 +\n", 2, "not on a sector"},
      {"0x0 +\n0x0 0x400\n", 2, "not a block line"},
      {"0x0 +\n0x0 0x400 + extra\n", 2, "not a block line"},
      {"0x0 +\n0x0 0xFFFFFFFFFFFFFFFFF +\n", 2, "not a number"},
      {"0x0 Q\n", 1, "not a status"},
      {"0x0 + 9\n", 1, "not a pass"},
      {"hello\n", 1, "not a status line"},
      {"# only comments\n\n", 2, "no status line"},
      {"0x0 +\n0x0 0x7FFFFFFFFFFFFE00 +\n0x7FFFFFFFFFFFFE00 0x400 -\n", 3,
       "past the end of numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const sectors::MapParse parse = sectors::ParseMapfile(c.text);
    EXPECT_FALSE(parse.ok);
    EXPECT_EQ(parse.line, c.line);
    EXPECT_EQ(parse.reason, c.reason);
    EXPECT_TRUE(parse.map.blocks.empty() || !parse.ok);
  }
}

// The bad-sector set and the loaded map are program-wide state, so it is reset on both sides of
// each test. Inside these tests the function must be written sectors::BadSectorMap, as the plain
// name is this class.
class BadSectorMap : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetProgramState();
    const std::string path = dir / "disk.img";
    // 8192 sectors make 0x400000 bytes, the end that the last block of each full map below has to
    // reach.
    testing_support::WritePatternFile(path, 8192 * 512);
    ASSERT_EQ(sectors::OpenTargetByName(path), sectors::OpenResult::Opened);
  }
  void TearDown() override { testing_support::ResetProgramState(); }
  TempDir dir;
};

TEST_F(BadSectorMap, TheSetAloneIsWrittenWithTheRestUntried) {
  sectors::MarkSectorsBad(100, 109);
  sectors::MarkSectorsBad(8191, 8191);
  // Both ends of a marked range are included, so 100 to 109 gives ten sectors. The blocks cover
  // the target without gaps, and as 8191 is the last sector no block follows it; one of size 0
  // would be refused on reading.
  EXPECT_EQ(sectors::BadSectorMap().blocks,
            (std::vector<MapBlock>{{0, 100 * 512, '?'},
                                   {100 * 512, 10 * 512, '-'},
                                   {110 * 512, (8191 - 110) * 512, '?'},
                                   {8191 * 512, 512, '-'}}));
  const std::string map = dir / "out.map";
  EXPECT_EQ(sectors::SaveBadSectorMap(map), platform::WriteFault::None);
  EXPECT_FALSE(sectors::BadSectorsChanged());
  const sectors::MapParse parse = sectors::ParseMapfile(ReadText(map));
  ASSERT_TRUE(parse.ok);
  EXPECT_EQ(parse.map.blocks, sectors::BadSectorMap().blocks);
}

TEST_F(BadSectorMap, ALoadedMapKeepsItsGoodAndUntriedAreas) {
  const std::string map = dir / "rescue.map";
  WriteText(map,
            "0x0 /\n"
            "0x0 0x1000 +\n"     // sectors 0-7 good
            "0x1000 0x1000 ?\n"  // 8-15 untried
            "0x1000 0x0 +\n");   // malformed: nothing used
  // Sector 3 lies in the area this map calls good, so it would leave the set if the lines before
  // the malformed one were applied.
  sectors::MarkSectorsBad(3, 3);
  const sectors::MapLoadResult bad = sectors::LoadBadSectorMap(map);
  EXPECT_EQ(bad.result, sectors::MapLoad::Malformed);
  EXPECT_EQ(sectors::MapLoadText(bad), "Bad map, line 4: a size of 0");
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<sectors::BadSectorRange>{{3, 3}}));

  WriteText(map,
            "# rescue\n0x2000 /\n"
            "0x0 0x1000 +\n"     // sectors 0-7 good
            "0x1000 0x1000 ?\n"  // 8-15 untried
            "0x2000 0x200 /\n"   // 16 unscraped
            "0x2200 0x600 -\n"   // 17-19 bad
            "0x2800 0x3FD800 +\n");
  // In sectors, 0x2000 is 16, 0x2200 with size 0x600 is 17 to 19, and 0x2800 is 20. Unscraped '/'
  // counts as bad just as '-' does.
  ASSERT_EQ(sectors::LoadBadSectorMap(map).result, sectors::MapLoad::Loaded);
  // Sector 3 is good by the map; 16-19 join the set.
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<sectors::BadSectorRange>{{16, 19}}));
  // The editor reads 18 after all and finds 30 bad.
  sectors::MarkSectorGood(18);
  sectors::MarkSectorsBad(30, 30);
  const sectors::Mapfile written = sectors::BadSectorMap();
  EXPECT_EQ(written.currentStatus, '/');
  EXPECT_EQ(written.currentPos, 0x2000);
  // Sector 18 left the set, so the block of 17 to 19 splits in three and 18 becomes '?', no longer
  // '-'. Sector 30 cuts the good area that starts at 20 into 20-29 and 31-8191. Sector 16 is still
  // in the set and keeps its '/'.
  EXPECT_EQ(written.blocks, (std::vector<MapBlock>{{0, 0x1000, '+'},
                                                   {0x1000, 0x1000, '?'},
                                                   {0x2000, 0x200, '/'},
                                                   {0x2200, 0x200, '-'},
                                                   {0x2400, 0x200, '?'},
                                                   {0x2600, 0x200, '-'},
                                                   {0x2800, 30 * 512 - 0x2800, '+'},
                                                   {30 * 512, 512, '-'},
                                                   {31 * 512, 0x400000 - 31 * 512, '+'}}));
}

TEST_F(BadSectorMap, MapsThatCannotBeReadChangeNothing) {
  EXPECT_EQ(sectors::LoadBadSectorMap(dir / "missing.map").result, sectors::MapLoad::Missing);
  // The path names the temporary directory itself, which exists but is no file, so the result
  // differs from that of a missing map.
  EXPECT_EQ(sectors::LoadBadSectorMap(dir / ".").result, sectors::MapLoad::NotAFile);
  EXPECT_EQ(sectors::BadSectorCount(), 0);
}

}  // namespace

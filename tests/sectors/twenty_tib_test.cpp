// A 20 TiB target, the size of a disk sold today, as a sparse file on tmpfs
// (ext4 refuses files of 16 TiB): each sector around the 32-bit limits, at
// 10^10 and the last one holds its own number as text, and every command
// that takes or shows a sector number reaches them, shows them whole and
// writes where it says. Skipped where /dev/shm cannot hold such a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "journal/undo.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"

namespace {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::ScopedEnv;

// A TiB is 2^40 bytes or 2^31 sectors of 512, so the shift gives sectors, not bytes. The int64_t
// operand keeps it from overflowing an int.
constexpr int64_t Sectors = int64_t{20} << 31;  // 20 TiB
constexpr int64_t Last = Sectors - 1;           // 42,949,672,959
// 2^31 - 1 and 2^32 - 1 are the largest signed and unsigned 32-bit numbers, so their neighbours
// show a wrap at either limit. 10000000000 is the first number with 11 digits, the full width of
// the number on screen.
constexpr int64_t Markers[] = {(int64_t{1} << 31) - 1,
                               int64_t{1} << 31,
                               (int64_t{1} << 32) - 1,
                               int64_t{1} << 32,
                               (int64_t{1} << 32) + 1,
                               10000000000,
                               Last};
// Cut to 32 bits this number becomes 1, a sector without a marker, so an access that went astray
// is told apart from a correct one.
constexpr int64_t Edited = (int64_t{1} << 32) + 1;

// The longest marker has 7 + 11 = 18 characters, which fits in the 24 cells that ExpectShown
// compares.
std::string MarkerText(int64_t sector) {
  return "sector " + std::to_string(sector);
}

// The 512 bytes a sector of the file holds: its marker, or zeros.
std::array<uint8_t, 512> MarkerSector(int64_t sector) {
  std::array<uint8_t, 512> bytes{};
  for (int64_t m : Markers)
    if (m == sector) {
      const std::string text = MarkerText(sector);
      std::copy(text.begin(), text.end(), bytes.begin());
    }
  return bytes;
}

class TwentyTiB : public testing_support::EditorTest {
 protected:
  // The base class resets the program before the file is made. A skip raised in SetUp also keeps
  // the test body from running.
  void SetUp() override {
    EditorTest::SetUp();
    huge = testing_support::MakeHugeSparseFile(static_cast<uint64_t>(Sectors) * 512);
    if (!huge.whyNot.empty()) GTEST_SKIP() << huge.whyNot;
    for (int64_t m : Markers) Put(m * 512, MarkerText(m));
  }

  void Put(int64_t offset, const std::string& text) {
    // Opened without O_TRUNC and written in place, so the length of the file and its other markers
    // stay as they are.
    const int fd = open(huge.path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, text.data(), text.size(), offset), static_cast<ssize_t>(text.size()));
    close(fd);
  }

  // Sector `sector` of the file as dd reads it, compared with `expected` by cmp.
  bool SectorIs(int64_t sector, const std::array<uint8_t, 512>& expected) {
    const std::string want = dir / "want.bin";
    testing_support::WriteBytes(want, std::vector<uint8_t>(expected.begin(), expected.end()));
    // The pipeline's status is that of cmp, which is 0 only when both inputs are equal in content
    // and length, so a short read by dd also counts as a difference.
    return testing_support::Run("dd if='" + huge.path + "' bs=512 skip=" + std::to_string(sector) +
                                " count=1 status=none | cmp -s - '" + want + "'") == 0;
  }

  // F4 to a sector, typed in decimal.
  HeadlessHost& Seek(int64_t sector) {
    // This only adds steps to the script; they are played when Run starts the program. The host is
    // returned so that a test can go on chaining keys and checks.
    return host.Key("F4").Key("C-e").Type(std::to_string(sector)).Key("Enter").Pause(5);
  }

  // Static, so that the check lambdas can call it without capturing the fixture. Sectors without a
  // marker are expected as 24 dots.
  static void ExpectShown(int64_t sector) {
    EXPECT_EQ(sectors::CurrentSector, sector);
    const std::array<uint8_t, 512> bytes = MarkerSector(sector);
    const std::string text(bytes.begin(), bytes.begin() + 24);
    std::string shown;
    for (char c : text) shown += c == 0 ? '.' : c;
    EXPECT_EQ(Cells(3, 56, 24), shown) << "sector " << sector;
    std::string number = std::to_string(sector);
    // Pads the number to 11 places, the width of the last sector's number, so it must not be
    // longer. The whole text is then 8 + 11 + 4 + 11 = 34 cells.
    number.insert(0, 11 - number.size(), ' ');
    EXPECT_EQ(Cells(2, 24, 34), "Sector: " + number + " of 42949672959") << "sector " << sector;
  }

  testing_support::HugeSparseFile huge;
};

TEST_F(TwentyTiB, EveryMarkerBySeekPageKeysAndEnd) {
  host.Pause(5).Check([] { EXPECT_EQ(sectors::LastSector, Last); });
  for (int64_t m : Markers) {
    // The lambda copies m because it runs later, inside Run, when this loop is over.
    Seek(m).Check([m] { ExpectShown(m); });
    // Across the boundary and back.
    if (m < Last) host.Key("PgDn").Pause(5).Check([m] { ExpectShown(m + 1); });
    if (m < Last) host.Key("PgUp").Pause(5).Check([m] { ExpectShown(m); });
    host.Key("PgUp").Pause(5).Check([m] { ExpectShown(m - 1); });
  }
  host.Key("Home").Pause(5).Key("End").Pause(5).Check([] {
    ExpectShown(Last);
    EXPECT_EQ(Cells(2, 70, 5), "(EOF)");
  });
  // Above the last sector, decimal input is the last sector, never wrapped.
  Seek(9999999999999).Check([] { EXPECT_EQ(sectors::CurrentSector, Last); });
  // The sum is 2^33 + 7, which a 32-bit number would turn into 7.
  Seek(4294967296 + 4294967296 + 7).Check([] { ExpectShown(8589934599); });
  Run({huge.path});
}

TEST_F(TwentyTiB, ShiftF4MarksTheByteAtAnOffsetPastFourTerabytes) {
  // Dividing the offset by 512 gives sector 4294967297 and leaves 7, the length of "sector " with
  // its space.
  const int64_t offset = Edited * 512 + 7;  // the '4' of "sector 4294967297"
  host.Key("S-F4").Type(std::to_string(offset)).Key("Enter").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, Edited);
    EXPECT_TRUE(search::MatchShown);
    EXPECT_EQ(search::MatchOffset, 7);
    EXPECT_EQ(sectors::SectorBuffer[7], '4');
  });
  Run({huge.path});
}

TEST_F(TwentyTiB, AWriteLandsAtItsSectorAndUndoTakesItBack) {
  ScopedEnv journals("DEXLON_JOURNAL", dir / "journals");
  // The digits 41 and 42 are the codes of 'A' and 'B' and replace the first two letters of the
  // marker, giving "ABctor 4294967297".
  Seek(Edited).Key("F3").Keys("4 1 4 2 F4 y").Pause(5).Check([] {
    EXPECT_EQ(Cells(2, 64, 6), " Read ");
  });
  Run({huge.path});
  std::array<uint8_t, 512> written = MarkerSector(Edited);
  written[0] = 'A';
  written[1] = 'B';
  EXPECT_TRUE(SectorIs(Edited, written)) << "the edit is not at byte (2^32 + 1) x 512";
  // Sector 1 is where a 32-bit sector number would have put it.
  EXPECT_TRUE(SectorIs(1, MarkerSector(1))) << "sector 1 was written";
  std::ostringstream out, err;
  // Undo runs after the editor has ended and closed its target. The journal variable must still be
  // set here, as no path is passed in.
  EXPECT_EQ(journal::RunUndo({}, out, err), journal::UndoComplete) << out.str() << err.str();
  EXPECT_NE(out.str().find("sector 4294967297"), std::string::npos) << out.str();
  EXPECT_TRUE(SectorIs(Edited, MarkerSector(Edited)));
}

TEST_F(TwentyTiB, ARangeAcrossFourBillionSavesThreeRecords) {
  // Both ends of the range are saved, so 4294967295 to 4294967297 gives 3 records of 512 bytes.
  // Each of these sectors has its own marker, which shows a wrong order as well as a wrong sector.
  host.Key("F1")
      .Pause(5)
      .Type(dir / "saved.rec")
      .Key("Enter")
      .Pause(5)
      .Key("S-F2")
      .Pause(5)
      .Type("4294967295")
      .Key("Enter")
      .Type("4294967297")
      .Key("Enter")
      .Pause(5);
  Run({huge.path});
  const std::vector<uint8_t> records = testing_support::ReadBytes(dir / "saved.rec");
  ASSERT_EQ(records.size(), 3u * 512);
  for (int r = 0; r < 3; ++r) {
    const std::array<uint8_t, 512> want = MarkerSector(4294967295 + r);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), records.begin() + r * 512)) << "record " << r;
  }
}

TEST_F(TwentyTiB, ThePrintOfTheLastSectorCarriesItsWholeNumber) {
  ScopedEnv printer("DEXLON_PRINTER", dir / "out.prn");
  host.Key("End").Pause(5).Keys("C-p c").Pause(5);
  Run({huge.path});
  const std::vector<uint8_t> bytes = testing_support::ReadBytes(dir / "out.prn");
  std::vector<std::string> lines;
  std::istringstream text(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 17u);
  const char* const cells[] = {" 42\r", "949\r", "672\r", "959\r", "  |\r"};
  for (size_t k = 0; k < 5; ++k) {
    const std::string& line = lines[12 + k];
    ASSERT_GE(line.size(), 4u);
    EXPECT_EQ(line.substr(line.size() - 4), cells[k]) << "line " << 13 + k;
  }
}

TEST_F(TwentyTiB, ASearchFromBelowFourBillionFindsTextPastIt) {
  // The text sits at byte 100, clear of the marker, and the search starts 7 sectors below it, so
  // it has to cross 2^32 on its way.
  Put(Edited * 512 + 100, "needle in a haystack");
  host.Key("F8")
      .Key("C-e")
      .Type("needle")
      .Key("Enter")
      .Key("C-e")
      .Key("Enter")
      .Key("C-e")
      .Type("4294967290")
      .Key("Enter")
      .Key("n")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, Edited);
        EXPECT_TRUE(search::MatchShown);
        EXPECT_EQ(search::MatchOffset, 100);
        EXPECT_EQ(Cells(2, 24, 34), "Sector:  4294967297 of 42949672959");
      });
  Run({huge.path});
}

}  // namespace

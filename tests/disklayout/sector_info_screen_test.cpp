// Shift-F10 and the hint of row 24 on the real program: what the window
// tells of chosen sectors, its moves, and the hint for the table of sectors
// the oracle tests check.
#include <gtest/gtest.h>

#include "disklayout/fs_structures.h"
#include "platform/headless_host.h"
#include "sectors/sector_source.h"
#include "tests/disklayout/disk_images.h"
#include "tests/support/editor_test.h"
#include "tests/support/program_run.h"

namespace {

using platform::HeadlessHost;
using testing_support::Cells;

// The window's lines, each trimmed at its end, as one text.
std::string WindowText() {
  std::string text;
  for (int row = 3; row <= 24; ++row) text += HeadlessHost::Line(row) + "\n";
  return text;
}

class SectorInfoScreen : public disklayout_tests::ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    testing_support::ResetProgramState();
  }
  void TearDown() override {
    testing_support::ResetProgramState();
    ImageTest::TearDown();
  }
  // Runs the program on an image, read-only: the images are shared.
  void RunOn(const std::string& image) {
    testing_support::RunProgram(host, {images + "/" + image, "/R"});
    EXPECT_TRUE(host.ScriptDone()) << "the script was not used up";
  }
  HeadlessHost& Seek(int64_t sector) {
    return host.Key("F4").Type(std::to_string(sector)).Key("Enter");
  }
  HeadlessHost host;
};

// The hint for the sectors of the oracle's table (what mmls, fsstat and
// blkstat name there; see layout_oracle_test.cpp).
TEST_F(SectorInfoScreen, HintOnRow24) {
  struct Case {
    const char* image;
    int64_t sector;
    const char* hint;
  } cases[] = {
      {"mbr.img", 0, "MBR"},
      {"mbr.img", 1000, "unused"},
      {"mbr.img", 2048, "FAT boot"},
      {"mbr.img", 2052, "FAT"},
      {"mbr.img", 2048 + 36, "FAT"},
      {"mbr.img", 2048 + 68, "root dir"},
      {"mbr.img", 2048 + 30000, "free"},
      {"mbr.img", 34816, "boot blk"},
      {"mbr.img", 34818, "ext4 sb"},
      {"mbr.img", 34820, "grp desc"},
      {"mbr.img", 81920 + 5, "unused"},
      {"mbr.img", 83968, "NTFS boot"},
      {"mbr.img", 118783, "unused"},
      {"gpt.img", 0, "prot MBR"},
      {"gpt.img", 1, "GPT hdr"},
      {"gpt.img", 2, "GPT ent"},
      {"gpt.img", 33, "GPT ent"},
      {"gpt.img", 118783, "GPT bak hdr"},
      {"fat.img", 0, "FAT boot"},
      {"fat.img", 4, "FAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.image) + " sector " + std::to_string(c.sector));
    testing_support::ResetProgramState();
    host = HeadlessHost();
    std::string hint = c.hint;
    if (!disklayout::HaveStructureLibrary() && hint != "MBR" && hint.rfind("GPT", 0) != 0 &&
        hint != "prot MBR" && hint != "unused")
      continue;  // without the Sleuth Kit the hint names the file system only
    hint.resize(15, ' ');
    Seek(c.sector).Check([&] {
      EXPECT_EQ(sectors::CurrentSector, c.sector);
      EXPECT_EQ(Cells(24, 65, 15), hint);
    });
    host.Key("Esc").Key("y");
    RunOn(c.image);
  }
}

// Edit mode shows no hint; leaving it brings the hint back.
TEST_F(SectorInfoScreen, NoHintInEditMode) {
  host.Check([] { EXPECT_EQ(Cells(24, 65, 3), "MBR"); });
  host.Key("F3").Check([] { EXPECT_EQ(Cells(24, 65, 15), std::string(15, ' ')); });
  host.Key("Esc").Check([] { EXPECT_EQ(Cells(24, 65, 3), "MBR"); });
  host.Key("Esc").Key("y");
  testing_support::RunProgram(host, {images + "/mbr.img"});
  EXPECT_TRUE(host.ScriptDone());
}

// The window on a sector of known.bin in the FAT16 partition, and its moves:
// the file's first sector is istat's, the partition's start mmls's.
TEST_F(SectorInfoScreen, WindowAndItsMoves) {
  const std::string image = images + "/mbr.img";
  const std::string inode = disklayout_tests::FlsInode(image, 2048, "known.bin");
  const int64_t first = 2048 + disklayout_tests::IstatFirstBlock(image, 2048, inode);
  const int64_t sector = first + 9;
  Seek(sector).Key("S-F10").Check([&] {
    const std::string text = WindowText();
    EXPECT_NE(text.find("What is this sector"), std::string::npos) << text;
    EXPECT_NE(text.find("Table:       MBR (dos), 3 partitions"), std::string::npos) << text;
    EXPECT_NE(text.find("Partition:   1, FAT16 (0x06)"), std::string::npos) << text;
    EXPECT_NE(
        text.find("sectors 2048 - 34815; this is its sector " + std::to_string(sector - 2048)),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("File system: vfat FAT16, label \"FATVOL\""), std::string::npos) << text;
    if (disklayout::HaveStructureLibrary()) {
      EXPECT_NE(text.find("Structure:   data, allocated"), std::string::npos) << text;
      EXPECT_NE(text.find("File:        /known.bin"), std::string::npos) << text;
      EXPECT_NE(text.find("bytes 4608 - 5119 of 18893"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find("needs The Sleuth Kit"), std::string::npos) << text;
    }
  });
  if (disklayout::HaveStructureLibrary()) {
    // The places: the partition's start, the FATs, the root directory, the
    // first data cluster, the file's first sector.
    host.Check([&] {
      const std::string text = WindowText();
      EXPECT_NE(text.find("2  FAT 1 "), std::string::npos) << text;
      EXPECT_NE(text.find("3  FAT 2 "), std::string::npos) << text;
      EXPECT_NE(text.find("4  root directory "), std::string::npos) << text;
      EXPECT_NE(text.find("5  the first data cluster "), std::string::npos) << text;
      EXPECT_NE(text.find("6  the file's first sector "), std::string::npos) << text;
    });
    host.Type("6").Check([&] { EXPECT_EQ(sectors::CurrentSector, first); });
    host.Key("S-F10").Type("5").Check([&] { EXPECT_EQ(sectors::CurrentSector, 2048 + 100); });
    host.Key("S-F10").Type("4").Check([&] { EXPECT_EQ(sectors::CurrentSector, 2048 + 68); });
    host.Key("S-F10");
  }
  host.Type("1").Check([] { EXPECT_EQ(sectors::CurrentSector, 2048); });
  // The list of partitions: the second one's first sector.
  host.Key("S-F10").Type("L").Key("Down").Key("Enter").Check(
      [] { EXPECT_EQ(sectors::CurrentSector, 34816); });
  // Esc closes the window and leaves the sector where it was (after a
  // pause: a key typed during the walk of the files stops the walk).
  host.Key("S-F10").Pause(10).Key("Esc").Check([] {
    EXPECT_EQ(sectors::CurrentSector, 34816);
    EXPECT_EQ(WindowText().find("What is this sector"), std::string::npos);
  });
  host.Key("Esc").Key("y");
  RunOn("mbr.img");
}

// A write through the editor into the partition table is seen at once: the
// boot signature zeroed in edit mode, the sector is no MBR any more.
TEST_F(SectorInfoScreen, AWriteIntoTheTableChangesTheHint) {
  testing_support::TempDir dir;
  const std::string copy = dir / "written.img";
  ASSERT_EQ(testing_support::Run("cp --sparse=always " + images + "/mbr.img " + copy), 0);
  host.Check([] { EXPECT_EQ(Cells(24, 65, 3), "MBR"); });
  host.Key("F3").Key("End").Type("00").Key("F4").Type("Y").Pause(10).Key("Esc").Check(
      [] { EXPECT_EQ(Cells(24, 65, 15), std::string(15, ' ')); });
  host.Key("Esc").Key("y");
  testing_support::RunProgram(host, {copy});
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_EQ(testing_support::ReadBytes(copy)[511], 0);
}

// A disk of 4096-byte sectors, with the setting: its partitions and file
// systems where mmls -b 4096 has them, in the editor's 512-byte sectors.
TEST_F(SectorInfoScreen, FourKilobyteSectorsWithTheSetting) {
  setenv("DEXLON_SECTOR_SIZE", "4096", 1);
  Seek(34816 + 100).Key("S-F10").Pause(10).Check([] {
    const std::string text = WindowText();
    EXPECT_NE(text.find("Table:       GPT, 2 partitions"), std::string::npos) << text;
    EXPECT_NE(text.find("disk sectors of 4096 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("Partition:   2, Microsoft basic data"), std::string::npos) << text;
    EXPECT_NE(text.find("sectors 34816 - 100351; this is its sector 100"), std::string::npos)
        << text;
    EXPECT_NE(text.find("File system: vfat FAT16"), std::string::npos) << text;
  });
  host.Type("1").Check([] { EXPECT_EQ(sectors::CurrentSector, 34816); });
  host.Key("Esc").Key("y");
  RunOn("gpt4k.img");
  unsetenv("DEXLON_SECTOR_SIZE");
}

// A setting the program cannot take is told, and 512 bytes are taken.
TEST_F(SectorInfoScreen, AnUnknownSectorSizeIsTold) {
  setenv("DEXLON_SECTOR_SIZE", "4000", 1);
  host.Key("S-F10").Pause(10).Check([] {
    const std::string text = WindowText();
    EXPECT_NE(text.find("DEXLON_SECTOR_SIZE unknown: 512-byte sectors taken"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Table:       MBR (dos), 3 partitions"), std::string::npos) << text;
  });
  host.Key("Esc").Key("Esc").Key("y");
  RunOn("mbr.img");
  unsetenv("DEXLON_SECTOR_SIZE");
}

// A global replacement writes in batches: the file system it wrote into is
// probed again, and the window shows the new label.
TEST_F(SectorInfoScreen, AGlobalReplacementIsSeenToo) {
  testing_support::TempDir dir;
  const std::string copy = dir / "relabelled.img";
  ASSERT_EQ(testing_support::Run("cp --sparse=always " + images + "/mbr.img " + copy), 0);
  Seek(2048).Key("S-F10").Pause(10).Check(
      [] { EXPECT_NE(WindowText().find("label \"FATVOL\""), std::string::npos) << WindowText(); });
  host.Key("Esc").Key("Home");
  host.Key("F8").Key("C-e").Type("FATVOL").Key("Enter").Key("C-e").Type("NEWVOL").Key("Enter");
  host.Key("C-e").Key("Enter").Keys("n y").Pause(50);
  Seek(2048).Key("S-F10").Pause(10).Check(
      [] { EXPECT_NE(WindowText().find("label \"NEWVOL\""), std::string::npos) << WindowText(); });
  host.Key("Esc").Key("Esc").Key("y");
  testing_support::RunProgram(host, {copy});
  EXPECT_TRUE(host.ScriptDone());
}

// Sector numbers past 32 bits: a partition at sector 2^32 of a sparse
// 2.2 TiB GPT disk, reached from the list of partitions.
TEST_F(SectorInfoScreen, APartitionPast32BitSectors) {
  testing_support::TempDir dir;
  const std::string disk = dir / "large.img";
  ASSERT_EQ(testing_support::Run("truncate -s 2200G " + disk +
                                 " && PATH=$PATH:/usr/sbin sgdisk -n 1:4294967296:+2048 " + disk +
                                 " >/dev/null 2>&1"),
            0);
  host.Key("S-F10").Type("L").Key("Enter").Check(
      [] { EXPECT_EQ(sectors::CurrentSector, int64_t{4294967296}); });
  host.Key("S-F10").Check([] {
    EXPECT_NE(WindowText().find("sectors 4294967296 - 4294969343; this is its sector 0"),
              std::string::npos)
        << WindowText();
  });
  host.Key("Esc").Key("Esc").Key("y");
  testing_support::RunProgram(host, {disk, "/R"});
  EXPECT_TRUE(host.ScriptDone());
}

// A key typed while the files are walked stops the walk; F walks again.
TEST_F(SectorInfoScreen, AKeyStopsTheWalkOfTheFiles) {
  if (!disklayout::HaveStructureLibrary()) GTEST_SKIP() << "built without The Sleuth Kit";
  Seek(2157).Key("S-F10").Type("x").Check([] {
    EXPECT_NE(WindowText().find("File:        not known: the search was stopped"),
              std::string::npos)
        << WindowText();
  });
  host.Pause(10).Type("F").Pause(10).Check([] {
    EXPECT_NE(WindowText().find("File:        /known.bin"), std::string::npos) << WindowText();
  });
  host.Key("Esc").Key("Esc").Key("y");
  RunOn("mbr.img");
}

// A GPT partition's name with an escape sequence shows as plain glyphs.
TEST_F(SectorInfoScreen, NamesFromTheDiskArePlainCells) {
  testing_support::TempDir dir;
  const std::string copy = dir / "named.img";
  ASSERT_EQ(testing_support::Run("cp --sparse=always " + images + "/gpt.img " + copy +
                                 " && sgdisk -c 1:\"$(printf 'ev\\033[2Jil')\" " + copy +
                                 " >/dev/null 2>&1"),
            0);
  Seek(2100).Key("S-F10").Check([] {
    const std::string text = WindowText();
    EXPECT_NE(text.find("\"ev?[2Jil\""), std::string::npos) << text;
  });
  host.Key("Esc").Key("Esc").Key("y");
  testing_support::RunProgram(host, {copy, "/R"});
  EXPECT_TRUE(host.ScriptDone());
}

}  // namespace

// What the layout probes say of chosen sectors of real disk images, checked
// against The Sleuth Kit's own tools (mmls, fsstat, fls, istat, ifind,
// blkstat) and against the bytes of the files put on them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "disklayout/fs_structures.h"
#include "disklayout/sector_layout.h"
#include "tests/disklayout/disk_images.h"

namespace {

using disklayout::Allocation;
using disklayout::OwnerState;
using disklayout::SectorFacts;
using disklayout_tests::ProbeImage;
using disklayout_tests::Tool;

class LayoutOracle : public disklayout_tests::ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    dir = images;
  }
  std::string dir;
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SectorBytes(const std::string& image, int64_t sector) {
  std::ifstream in(image, std::ios::binary);
  in.seekg(sector * 512);
  std::string bytes(512, '\0');
  in.read(bytes.data(), 512);
  return bytes;
}

// The file systems' structures and files come from The Sleuth Kit.
#define NEEDS_STRUCTURES() \
  if (!disklayout::HaveStructureLibrary()) GTEST_SKIP() << "built without The Sleuth Kit"

disklayout::Owner OwnerOf(int64_t sector) {
  return disklayout::OwnerAt(disklayout::FactsAbout(sector), [](int64_t) { return true; });
}

// The partitions, the tables' own sectors and the gaps, as mmls has them.
TEST_F(LayoutOracle, PartitionsAndGapsAreMmls) {
  struct Disk {
    const char* image;
    unsigned sectorSize;
    const char* table;
  } disks[] = {{"mbr.img", 512, "dos"}, {"gpt.img", 512, "gpt"}, {"gpt4k.img", 4096, "gpt"}};
  for (const Disk& d : disks) {
    SCOPED_TRACE(d.image);
    const std::string image = dir + "/" + d.image;
    ProbeImage(image, d.sectorSize);
    EXPECT_EQ(disklayout::SectorLayout.Map.tableType, d.table);
    EXPECT_EQ(disklayout::SectorLayout.Map.problem, "");
    int partitions = 0;
    for (const auto& p : disklayout_tests::Mmls(image, d.sectorSize)) {
      SCOPED_TRACE(p.description + " at " + std::to_string(p.start));
      const SectorFacts first = disklayout::FactsAbout(p.start);
      const SectorFacts last = disklayout::FactsAbout(p.end);
      if (p.meta) {
        ASSERT_NE(first.tableArea, nullptr);
        const std::string expected = p.description == "GPT Header"        ? "GPT hdr"
                                     : p.description == "Partition Table" ? "GPT ent"
                                     : p.description == "Safety Table"    ? "prot MBR"
                                                                          : "MBR";
        EXPECT_EQ(first.hint, expected);
        EXPECT_EQ(last.hint, expected);
      } else if (p.unallocated) {
        // The gap after the tables, between partitions and at the end.
        const int64_t middle = (p.start + p.end) / 2;
        const SectorFacts gap = disklayout::FactsAbout(middle);
        EXPECT_EQ(gap.partition, nullptr);
        if (!gap.tableArea) {
          EXPECT_EQ(gap.hint, "unused");
        }
      } else {
        ++partitions;
        ASSERT_NE(first.partition, nullptr);
        EXPECT_EQ(first.partition->first, p.start);
        EXPECT_EQ(first.partition->last, p.end);
        EXPECT_EQ(last.partition, first.partition);
        const SectorFacts before = disklayout::FactsAbout(p.start - 1);
        EXPECT_NE(before.partition, first.partition);
        // The first place the window offers is the partition's start.
        const auto places = disklayout::PlacesFor(disklayout::FactsAbout((p.start + p.end) / 2));
        ASSERT_FALSE(places.empty());
        EXPECT_EQ(places[0].sector, p.start);
      }
    }
    EXPECT_EQ(static_cast<int>(disklayout::SectorLayout.Map.partitions.size()), partitions);
  }
}

// The backup GPT header is the last sector; its entries lie just before it.
TEST_F(LayoutOracle, BackupGptAtTheEnd) {
  const std::string image = dir + "/gpt.img";
  ProbeImage(image);
  const int64_t last = 118784 - 1;
  EXPECT_EQ(disklayout::FactsAbout(last).hint, "GPT bak hdr");
  EXPECT_EQ(disklayout::FactsAbout(last - 1).hint, "GPT bak ent");
  EXPECT_EQ(disklayout::FactsAbout(last - 32).hint, "GPT bak ent");
  EXPECT_EQ(disklayout::FactsAbout(last - 33).hint, "unused");
}

struct FsCase {
  int64_t start;
  const char* type;      // libblkid's
  const char* tskType;   // fsstat's "File System Type:"
  const char* bootHint;  // what sector 0 of it is
};

const FsCase MbrFileSystems[] = {
    {2048, "vfat", "FAT16", "FAT boot"},
    {34816, "ext4", "Ext4", "boot blk"},
    {83968, "ntfs", "NTFS", "NTFS boot"},
};

// Each file system's type, label and first structures, as fsstat lays them out.
TEST_F(LayoutOracle, FileSystemsAndTheirStructures) {
  for (const char* disk : {"mbr.img", "gpt.img"}) {
    const std::string image = dir + "/" + disk;
    ProbeImage(image);
    for (const FsCase& c : MbrFileSystems) {
      SCOPED_TRACE(std::string(disk) + " " + c.type);
      const std::string fsstat = Tool("fsstat -o " + std::to_string(c.start) + " " + image);
      EXPECT_NE(fsstat.find(std::string("File System Type: ") + c.tskType), std::string::npos);
      const SectorFacts boot = disklayout::FactsAbout(c.start);
      ASSERT_NE(boot.fileSystem, nullptr);
      EXPECT_EQ(boot.fileSystem->type, c.type);
      if (!disklayout::HaveStructureLibrary()) {
        // libblkid alone: the file system's type is all the hint can say.
        EXPECT_FALSE(boot.fileSystem->structuresKnown);
        EXPECT_EQ(boot.hint, c.type);
        EXPECT_EQ(OwnerOf(c.start).state, OwnerState::NeedsLibrary);
        continue;
      }
      EXPECT_TRUE(boot.fileSystem->structuresKnown) << boot.fileSystem->problem;
      EXPECT_EQ(boot.hint, c.bootHint);
    }
    if (!disklayout::HaveStructureLibrary()) continue;
    // FAT16: "* FAT 0: 4 - 35", "* FAT 1: 36 - 67", "** Root Directory: 68 - 99".
    EXPECT_EQ(disklayout::FactsAbout(2048 + 4).region->name, "FAT 1");
    EXPECT_EQ(disklayout::FactsAbout(2048 + 35).hint, "FAT");
    EXPECT_EQ(disklayout::FactsAbout(2048 + 36).region->name, "FAT 2");
    EXPECT_EQ(disklayout::FactsAbout(2048 + 68).hint, "root dir");
    EXPECT_EQ(disklayout::FactsAbout(2048 + 99).hint, "root dir");
    // ext4 with 1 KiB blocks: the superblock is block 1 (sectors 2-3).
    EXPECT_EQ(disklayout::FactsAbout(34816 + 2).hint, "ext4 sb");
    EXPECT_EQ(disklayout::FactsAbout(34816 + 3).hint, "ext4 sb");
    EXPECT_EQ(disklayout::FactsAbout(34816 + 4).hint, "grp desc");
    EXPECT_EQ(disklayout::FactsAbout(34816 + 2 * 8193).hint, "sb backup");
    // The places the window offers in ext4: the superblock and the group
    // descriptors, where fsstat has them (blocks 1 and 2 of 1 KiB).
    const auto places = disklayout::PlacesFor(disklayout::FactsAbout(34816 + 5000));
    const auto placeAt = [&places](const std::string& name) {
      for (const auto& p : places)
        if (p.name == name) return p.sector;
      return int64_t{-1};
    };
    EXPECT_EQ(placeAt("the partition's start"), 34816);
    EXPECT_EQ(placeAt("superblock"), 34816 + 2);
    EXPECT_EQ(placeAt("group descriptors"), 34816 + 4);
    // NTFS: the MFT starts at the cluster fsstat names.
    const std::string ntfs = Tool("fsstat -o 83968 " + image);
    const size_t at = ntfs.find("First Cluster of MFT: ");
    ASSERT_NE(at, std::string::npos);
    const int64_t mft = std::stoll(ntfs.substr(at + 22));
    EXPECT_EQ(disklayout::FactsAbout(83968 + mft * 8).hint, "$MFT");
    EXPECT_EQ(disklayout::FactsAbout(83968 + mft * 8).region->name, "MFT ($MFT)");
  }
}

// ext4's inode tables, wherever the groups put them, as fsstat lists them.
TEST_F(LayoutOracle, Ext4InodeTablesAreFsstats) {
  NEEDS_STRUCTURES();
  const std::string image = dir + "/mbr.img";
  ProbeImage(image);
  std::istringstream out(Tool("fsstat -o 34816 " + image));
  std::string line;
  int tables = 0;
  while (std::getline(out, line)) {
    const size_t at = line.find("    Inode Table: ");
    if (at != 0) continue;
    const int64_t first = std::stoll(line.substr(17));
    const int64_t last = std::stoll(line.substr(line.find(" - ") + 3));
    EXPECT_EQ(disklayout::FactsAbout(34816 + first * 2).hint, "inode tbl");
    EXPECT_EQ(disklayout::FactsAbout(34816 + last * 2 + 1).hint, "inode tbl");
    ++tables;
  }
  EXPECT_EQ(tables, 3);
}

struct FileCase {
  const char* disk;
  unsigned sectorSize;
  int64_t start;        // the file system's first sector (512-byte)
  int64_t unitSectors;  // 512-byte sectors of istat's blocks
  const char* path;
  const char* sourceFile;
};

// A sector in the middle of a known file: ifind names the file, istat its
// first sector, and the bytes there are the file's at the offset told.
TEST_F(LayoutOracle, FileOwnersAreIfinds) {
  NEEDS_STRUCTURES();
  const FileCase cases[] = {
      {"mbr.img", 512, 2048, 1, "known.bin", "known.bin"},
      {"mbr.img", 512, 2048, 1, "dir/inner.txt", "inner.txt"},
      {"mbr.img", 512, 34816, 2, "known.bin", "known.bin"},
      {"mbr.img", 512, 34816, 2, "dir/inner.txt", "inner.txt"},
      {"mbr.img", 512, 83968, 8, "known.bin", "known.bin"},
      {"gpt.img", 512, 34816, 2, "known.bin", "known.bin"},
      {"fat.img", 512, 0, 1, "known.bin", "known.bin"},
      {"gpt4k.img", 4096, 2048, 8, "known.bin", "known.bin"},
      {"gpt4k.img", 4096, 34816, 8, "known.bin", "known.bin"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(std::string(c.disk) + " at " + std::to_string(c.start) + ": " + c.path);
    const std::string image = dir + "/" + c.disk;
    ProbeImage(image, c.sectorSize);
    const int64_t toolOffset = c.start * 512 / c.sectorSize;
    const std::string inode = disklayout_tests::FlsInode(image, toolOffset, c.path, c.sectorSize);
    ASSERT_FALSE(inode.empty());
    const int64_t firstBlock =
        disklayout_tests::IstatFirstBlock(image, toolOffset, inode, c.sectorSize);
    ASSERT_GE(firstBlock, 0);
    const int64_t firstSector = c.start + firstBlock * c.unitSectors;
    const std::string content = FileBytes(dir + "/" + c.sourceFile);
    // A sector past the first 4 KiB where the file has them, else its first.
    const int64_t skip = content.size() > 9000 ? 4096 / 512 * 2 + 1 : 0;
    const int64_t sector = firstSector + skip;
    // ifind takes the tool's block number.
    const int64_t block = (sector - c.start) / c.unitSectors;
    const std::string ifind =
        Tool("ifind -b " + std::to_string(c.sectorSize) + " -o " + std::to_string(toolOffset) +
             " -d " + std::to_string(block) + " " + image);
    EXPECT_EQ(ifind.substr(0, ifind.find('\n')), inode);
    const disklayout::Owner owner = OwnerOf(sector);
    ASSERT_EQ(owner.state, OwnerState::Found);
    EXPECT_EQ(owner.path, std::string("/") + c.path);
    EXPECT_EQ(owner.firstSector, firstSector);
    EXPECT_EQ(owner.fileSize, static_cast<int64_t>(content.size()));
    ASSERT_LT(owner.byteFirst, static_cast<int64_t>(content.size()));
    const std::string expected = content.substr(static_cast<size_t>(owner.byteFirst), 512);
    EXPECT_EQ(SectorBytes(image, sector).substr(0, expected.size()), expected);
    EXPECT_EQ(disklayout::FactsAbout(sector).allocation, Allocation::Allocated);
    EXPECT_EQ(disklayout::FactsAbout(sector).hint, "data");
  }
}

// A free sector is free for blkstat too, and no file owns it.
TEST_F(LayoutOracle, FreeSectorsAreBlkstats) {
  NEEDS_STRUCTURES();
  const std::string image = dir + "/mbr.img";
  ProbeImage(image);
  for (int64_t block : {30000, 32000}) {
    const std::string blkstat = Tool("blkstat -o 2048 " + image + " " + std::to_string(block));
    EXPECT_NE(blkstat.find("Not Allocated"), std::string::npos);
    EXPECT_EQ(disklayout::FactsAbout(2048 + block).hint, "free");
    EXPECT_EQ(OwnerOf(2048 + block).state, OwnerState::NoFile);
  }
}

}  // namespace

// Damaged tables and file systems give answers that say so: never a crash,
// never a wait, never a structure that is not there.
#include <gtest/gtest.h>

#include "disklayout/fs_structures.h"
#include "disklayout/sector_layout.h"
#include "tests/disklayout/disk_images.h"
#include "tests/support/fixtures.h"

namespace {

using disklayout::SectorLayout;
using disklayout_tests::ProbeImage;

class DamagedDisk : public disklayout_tests::ImageTest {
 protected:
  // A copy of an image with `command` run on it ($1 is the copy).
  std::string Damaged(const std::string& image, const std::string& command) {
    const std::string copy = dir / image;
    EXPECT_EQ(testing_support::Run("cp --sparse=always " + images + "/" + image + " " + copy +
                                   " && set -- " + copy + " && " + command),
              0);
    return copy;
  }
  // Every question about a spread of sectors gets an answer.
  void AskEverywhere(int64_t sectors) {
    for (int64_t s = 0; s < sectors; s += sectors / 97 + 1) {
      const auto facts = disklayout::FactsAbout(s);
      disklayout::PlacesFor(facts);
      disklayout::OwnerAt(facts, [](int64_t) { return true; });
    }
  }
  testing_support::TempDir dir;
};

TEST_F(DamagedDisk, ZeroedSuperblock) {
  const std::string image = Damaged(
      "mbr.img", "dd if=/dev/zero of=$1 bs=512 seek=34818 count=2 conv=notrunc status=none");
  ProbeImage(image);
  const auto facts = disklayout::FactsAbout(34816 + 100);
  ASSERT_NE(facts.fileSystem, nullptr);
  EXPECT_EQ(facts.fileSystem->type, "");
  EXPECT_NE(facts.fileSystem->problem, "");
  EXPECT_EQ(facts.hint, "part 2");
  // The other file systems are untouched.
  EXPECT_EQ(disklayout::FactsAbout(2048).hint,
            disklayout::HaveStructureLibrary() ? "FAT boot" : "vfat");
  AskEverywhere(118784);
}

TEST_F(DamagedDisk, GptHeaderWithABadChecksum) {
  const std::string image =
      Damaged("gpt.img", "printf 'X' | dd of=$1 bs=1 seek=$((512 + 60)) conv=notrunc status=none");
  ProbeImage(image);
  EXPECT_EQ(SectorLayout.Map.tableType, "gpt");
  EXPECT_NE(SectorLayout.Map.problem.find("primary GPT header is damaged"), std::string::npos)
      << SectorLayout.Map.problem;
  EXPECT_EQ(SectorLayout.Map.partitions.size(), 3u);
  EXPECT_EQ(disklayout::FactsAbout(118783).hint, "GPT bak hdr");
  AskEverywhere(118784);
}

TEST_F(DamagedDisk, TruncatedImage) {
  const std::string image = Damaged("mbr.img", "truncate -s $((50000 * 512)) $1");
  ProbeImage(image);
  EXPECT_EQ(SectorLayout.Map.tableType, "dos");
  // The NTFS partition lies wholly past the end: no file system is made up there.
  for (const auto& fs : SectorLayout.FileSystems) EXPECT_LE(fs.last, 49999);
  AskEverywhere(50000);
}

TEST_F(DamagedDisk, ZeroedFatAndMft) {
  const std::string image = Damaged(
      "mbr.img",
      "dd if=/dev/zero of=$1 bs=512 seek=$((2048 + 4)) count=64 conv=notrunc status=none && "
      "dd if=/dev/zero of=$1 bs=512 seek=$((83968 + 32)) count=64 conv=notrunc status=none");
  ProbeImage(image);
  AskEverywhere(118784);
}

}  // namespace

// The layout is read once per target and kept: a change on the disk shows
// only after a write into the structure it came from is reported.
#include <gtest/gtest.h>

#include "disklayout/fs_structures.h"
#include "disklayout/sector_layout.h"
#include "tests/disklayout/disk_images.h"
#include "tests/support/fixtures.h"

namespace {

using disklayout::SectorLayout;

class LayoutCache : public disklayout_tests::ImageTest {
 protected:
  std::string Copy(const std::string& image) {
    const std::string copy = dir / image;
    EXPECT_EQ(testing_support::Run("cp --sparse=always " + images + "/" + image + " " + copy), 0);
    return copy;
  }
  testing_support::TempDir dir;
};

TEST_F(LayoutCache, AWriteIntoTheTableReadsTheMapAgain) {
  const std::string disk = Copy("mbr.img");
  disklayout_tests::ProbeImage(disk);
  ASSERT_EQ(disklayout::FactsAbout(0).hint, "MBR");
  // The signature gone behind the program's back: the kept map still holds.
  ASSERT_EQ(testing_support::Run("printf '\\0\\0' | dd of=" + disk +
                                 " bs=1 seek=510 conv=notrunc status=none"),
            0);
  EXPECT_EQ(disklayout::FactsAbout(0).hint, "MBR");
  EXPECT_EQ(SectorLayout.Map.tableType, "dos");
  // A write there drops it.
  disklayout::ForgetAfterWrite(0);
  EXPECT_EQ(disklayout::FactsAbout(0).hint, "");
  EXPECT_EQ(SectorLayout.Map.tableType, "");
  EXPECT_EQ(disklayout::FactsAbout(2048).partition, nullptr);
}

TEST_F(LayoutCache, AWriteIntoAFileSystemDropsOnlyThatFileSystem) {
  if (!disklayout::HaveStructureLibrary()) GTEST_SKIP() << "built without The Sleuth Kit";
  const std::string disk = Copy("mbr.img");
  disklayout_tests::ProbeImage(disk);
  const auto keep = [](int64_t) { return true; };
  disklayout::OwnerAt(disklayout::FactsAbout(2048 + 200), keep);
  disklayout::OwnerAt(disklayout::FactsAbout(34816 + 5000), keep);
  ASSERT_TRUE(disklayout::OwnersKnown(*disklayout::FactsAbout(2048).fileSystem));
  ASSERT_TRUE(disklayout::OwnersKnown(*disklayout::FactsAbout(34816).fileSystem));
  disklayout::ForgetAfterWrite(2048 + 200);
  EXPECT_EQ(SectorLayout.Map.tableType, "dos");
  EXPECT_FALSE(disklayout::OwnersKnown(*disklayout::FactsAbout(2048).fileSystem));
  EXPECT_TRUE(disklayout::OwnersKnown(*disklayout::FactsAbout(34816).fileSystem));
  // Probed again, it still knows its structures.
  EXPECT_EQ(disklayout::FactsAbout(2048 + 4).hint, "FAT");
}

}  // namespace

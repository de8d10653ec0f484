// The disk images of tests/disklayout/make_disks.sh, made once per test
// program in a temporary directory, and The Sleuth Kit's tools as the
// oracle of what lies where on them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace disklayout_tests {

// The directory holding mbr.img, gpt.img, fat.img, gpt4k.img, known.bin;
// empty (and the reason in `why`) when a tool to make them is missing.
const std::string& DiskImages(std::string* why = nullptr);

// The standard output of a shell command.
std::string Tool(const std::string& command);

// Opens an image for the layout probes, as the target would be.
void ProbeImage(const std::string& path, unsigned sectorSize = 512);

struct ToolPartition {
  int64_t start = 0, end = 0;
  std::string description;
  bool meta = false, unallocated = false;
};

// mmls's table of the image, in 512-byte sectors.
std::vector<ToolPartition> Mmls(const std::string& image, unsigned sectorSize = 512);

// The first number of the first block list istat prints for an inode (FAT
// sectors, ext blocks, NTFS clusters).
int64_t IstatFirstBlock(const std::string& image, int64_t offset, const std::string& inode,
                        unsigned sectorSize = 512);

// fls's inode number of a path (no leading slash), or empty.
std::string FlsInode(const std::string& image, int64_t offset, const std::string& path,
                     unsigned sectorSize = 512);

// A test on the images: skipped with the reason where they cannot be made,
// the layout let go afterwards.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string images;  // the images' directory
};

}  // namespace disklayout_tests

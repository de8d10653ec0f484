/*
 * Builds one set of disk images per test program and gives tests two views of them: the program's
 * own probe, and the text output of outside disk tools parsed into numbers to compare with. The
 * fixture's SetUp takes the image directory from DiskImages, and ProbeImage then fills the shared
 * sector layout that TearDown resets. The tool parsers all run their commands through Tool.
 */
#include "tests/disklayout/disk_images.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "disklayout/disk_reader.h"
#include "disklayout/sector_layout.h"
#include "platform/dos_files.h"
#include "tests/support/fixtures.h"

namespace disklayout_tests {

// Only standard output is returned and the exit status is dropped, so a command that fails without
// output looks like one with nothing to say.
std::string Tool(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  char chunk[4096];
  size_t got = 0;
  while ((got = fread(chunk, 1, sizeof chunk, pipe.get())) > 0) out.append(chunk, got);
  return out;
}

const std::string& DiskImages(std::string* why) {
  static std::unique_ptr<testing_support::TempDir> dir;
  static std::string path, reason;
  // After the first call either dir or reason is set, so the checks and the build run once and
  // later calls repeat the same answer.
  if (!dir && reason.empty()) {
    for (const char* tool :
         {"sfdisk", "sgdisk", "fdisk", "mkfs.fat", "mcopy", "mkfs.ext4", "debugfs", "mkntfs",
          "ntfscp", "mmls", "fls", "istat", "ifind", "blkstat"}) {
      std::string check =
          std::string("PATH=$PATH:/usr/sbin:/sbin command -v ") + tool + " >/dev/null";
      if (testing_support::Run(check) != 0) reason = std::string(tool) + " is not installed";
    }
    if (reason.empty()) {
      dir = std::make_unique<testing_support::TempDir>();  // removed at the program's exit
      std::string make = std::string("bash ") + DEXLON_TEST_SOURCE_DIR +
                         "/disklayout/make_disks.sh " + dir->path();
      // On failure path stays empty, and the "failed" prefix is what SetUp looks for to tell this
      // from a missing tool.
      if (testing_support::Run(make) != 0)
        reason = "failed: make_disks.sh";
      else
        path = dir->path();
    }
  }
  if (why) *why = reason;
  return path;
}

void ProbeImage(const std::string& path, unsigned sectorSize) {
  platform::FileHandle fd = platform::NoFile;
  ASSERT_EQ(platform::DosOpenTarget(path, fd, platform::AccessMode::Read), 0) << path;
  disklayout::DiskReader reader;
  ASSERT_TRUE(disklayout::AdoptReader(reader, fd, sectorSize));
  disklayout::ProbeReader(reader);
}

std::vector<ToolPartition> Mmls(const std::string& image, unsigned sectorSize) {
  std::istringstream out(Tool("mmls -b " + std::to_string(sectorSize) + " " + image));
  std::vector<ToolPartition> table;
  std::string line;
  const int64_t scale = sectorSize / 512;
  while (std::getline(out, line)) {
    // "002:  000:000   0000002048   0000034815   0000032768   DOS FAT16 (0x06)"
    if (line.size() < 40 || line[3] != ':') continue;
    std::istringstream fields(line.substr(5));
    std::string slot;
    int64_t start = 0, end = 0, length = 0;
    fields >> slot >> start >> end >> length;
    ToolPartition p;
    p.start = start * scale;
    // The tool's end is inclusive, so the whole last sector is scaled: with 4096-byte sectors, an
    // end of 511 becomes 512 * 8 - 1 = 4095.
    p.end = (end + 1) * scale - 1;
    std::getline(fields, p.description);
    p.description.erase(0, p.description.find_first_not_of(' '));
    p.meta = slot == "Meta";
    p.unallocated = slot == "-------";
    table.push_back(p);
  }
  return table;
}

// The first number under a block list heading, unscaled, or -1 when no such line follows.
int64_t IstatFirstBlock(const std::string& image, int64_t offset, const std::string& inode,
                        unsigned sectorSize) {
  std::istringstream out(Tool("istat -b " + std::to_string(sectorSize) + " -o " +
                              std::to_string(offset) + " " + image + " " + inode));
  std::string line;
  bool list = false;
  while (std::getline(out, line)) {
    if (line.rfind("Sectors:", 0) == 0 || line.rfind("Direct Blocks:", 0) == 0 ||
        line.rfind("Type: $DATA", 0) == 0) {
      list = true;
      continue;
    }
    if (list && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
      return std::stoll(line);
  }
  return -1;
}

std::string FlsInode(const std::string& image, int64_t offset, const std::string& path,
                     unsigned sectorSize) {
  std::istringstream out(Tool("fls -r -p -b " + std::to_string(sectorSize) + " -o " +
                              std::to_string(offset) + " " + image));
  std::string line;
  while (std::getline(out, line)) {
    // "r/r 12:	known.bin", with -p the whole path
    const size_t tab = line.find(":\t");
    if (tab == std::string::npos || line.substr(tab + 2) != path) continue;
    const size_t space = line.find(' ');
    // For "r/r 12:" the space is at 3 and the colon at 6, so two characters from 4 give "12".
    return line.substr(space + 1, tab - space - 1);
  }
  return "";
}

void ImageTest::SetUp() {
  std::string why;
  images = DiskImages(&why);
  // A missing tool skips; a tool that fails is a fault of the fixture.
  if (why.rfind("failed", 0) == 0) FAIL() << why;
  // The directory is empty after a failed build too, so this test must come second or a broken
  // script would only skip.
  if (images.empty()) GTEST_SKIP() << why;
}

void ImageTest::TearDown() {
  disklayout::ResetSectorLayout();
}

}  // namespace disklayout_tests

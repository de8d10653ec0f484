/*
 * Reads a file system report line by line and turns its layout ranges into regions in target
 * sectors. Two flags tell whether the current line is in a FAT layout or a block group's layout;
 * other ranges are skipped. ParseRange splits a line into label and block range, and NameFatRange
 * or NameGroupRange names it or refuses it. Regions are added in the order of the text, not sorted
 * by sector. The caller must have set first, last, type and a nonzero blockSectors in fs.
 */
#include "disklayout/fs_layout_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace disklayout {
namespace {

struct RangeLine {
  std::string label;
  uint64_t first = 0, last = 0;
};

// "  ** Root Directory: 68 - 99" or "Super Block: 1 - 1" or "** Boot Sector: 0".
bool ParseRange(const std::string& line, RangeLine& range) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '*' || line[i] == '\t')) ++i;
  // The colon must be followed by a space, and an empty label is refused.
  const size_t colon = line.find(": ", i);
  if (colon == std::string::npos || colon == i) return false;
  range.label = line.substr(i, colon - i);
  const char* p = line.c_str() + colon + 2;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  char* end = nullptr;
  range.first = std::strtoull(p, &end, 10);
  range.last = range.first;
  // For "68 - 99" end stands at " - 99", so the second number starts at end + 3. The tests run
  // left to right and stop at the terminator, so a lone "0" isn't read past its end.
  if (end[0] == ' ' && end[1] == '-' && end[2] == ' ' &&
      std::isdigit(static_cast<unsigned char>(end[3]))) {
    range.last = std::strtoull(end + 3, &end, 10);
  }
  while (*end == ' ') ++end;
  // Leftover text means the line isn't a plain range: "12 bytes" is refused.
  return *end == '\0' && range.last >= range.first;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// What a FAT or exFAT layout line is; false for the data area and totals.
bool NameFatRange(const std::string& label, Region& r) {
  // These ranges cover file data or enclose other structures, so regions for them would overlap
  // the ones worth naming.
  if (Contains(label, "Range") || Contains(label, "Data Area") || Contains(label, "Cluster Area") ||
      Contains(label, "Cluster Heap") || Contains(label, "Data Region"))
    return false;
  if (label == "Boot Sector") {
    r.name = "boot sector";
    r.hint = "FAT boot";
  } else if (label == "Backup Boot Sector") {
    r.name = "backup boot sector";
    r.hint = "FAT bak bt";
  } else if (label == "FS Info Sector") {
    r.name = "FS information sector";
    r.hint = "FSInfo";
  } else if (label == "Reserved") {
    r.name = "reserved sectors";
    r.hint = "reserved";
  } else if (label.rfind("FAT ", 0) == 0 && label.size() > 4 &&
             std::isdigit(static_cast<unsigned char>(label[4]))) {
    // The report counts FATs from 0, so "FAT 0" becomes "FAT 1".
    r.name = "FAT " + std::to_string(std::atoi(label.c_str() + 4) + 1);
    r.hint = "FAT";
  } else if (label == "Root Directory") {
    r.name = "root directory";
    r.hint = "root dir";
  } else {
    r.name = label;
    r.hint = label.substr(0, 10);
  }
  return true;
}

// What a block group's layout line is; false for what is no structure.
bool NameGroupRange(const std::string& label, long group, const std::string& type, Region& r) {
  const std::string of = " (group " + std::to_string(group) + ")";
  if (label == "Super Block") {
    r.name = group == 0 ? "superblock" : "superblock backup" + of;
    // With type "ext4" the hint is "ext4 sb"; without a type it is "ext sb".
    r.hint = group == 0 ? (type.empty() ? "ext" : type) + " sb" : "sb backup";
  } else if (label == "Group Descriptor Table") {
    r.name = group == 0 ? "group descriptors" : "group descriptors backup" + of;
    r.hint = group == 0 ? "grp desc" : "gd backup";
  } else if (label == "Group Descriptor Growth Blocks") {
    r.name = "reserved group descriptor blocks" + of;
    r.hint = "gdt rsv";
  } else if (label == "Data bitmap") {
    r.name = "block bitmap" + of;
    r.hint = "blk bitmap";
  } else if (label == "Inode bitmap") {
    r.name = "inode bitmap" + of;
    r.hint = "ino bitmap";
  } else if (label == "Inode Table") {
    r.name = "inode table" + of;
    r.hint = "inode tbl";
  } else {
    return false;
  }
  return true;
}

}  // namespace

void AddLayoutRegions(const std::string& text, FileSystem& fs) {
  std::istringstream lines(text);
  std::string line;
  bool fatLayout = false;
  bool groupLayout = false;
  long group = -1;
  bool groupsSeen = false;
  while (std::getline(lines, line)) {
    if (line.rfind("File System Layout", 0) == 0) {
      fatLayout = true;
      continue;
    }
    // A blank or dashed line ends the FAT layout, so ranges in later sections aren't taken for
    // structures.
    if (line.empty() || line.rfind("----", 0) == 0) fatLayout = false;
    if (line.rfind("Group: ", 0) == 0) {
      group = std::atol(line.c_str() + 7);
      groupLayout = false;
      groupsSeen = true;
      continue;
    }
    if (group >= 0 && line.find("Layout:") != std::string::npos) {
      groupLayout = true;
      continue;
    }
    // A group's layout lines are indented deeper than its other lines.
    if (groupLayout && line.rfind("    ", 0) != 0) groupLayout = false;
    if (!fatLayout && !groupLayout) continue;
    RangeLine range;
    if (!ParseRange(line, range)) continue;
    const uint64_t blocks =
        static_cast<uint64_t>(fs.last - fs.first + 1) / static_cast<uint64_t>(fs.blockSectors);
    // A range starting past the end is dropped whole; one that merely ends past it is cut to the
    // last block below.
    if (range.first >= blocks) continue;
    // Taken here because NameFatRange refuses these labels and the loop then moves on.
    if (fatLayout && (range.label == "Cluster Area" || range.label == "Cluster Heap"))
      fs.dataStart = fs.first + static_cast<int64_t>(range.first) * fs.blockSectors;
    Region r;
    if (fatLayout ? !NameFatRange(range.label, r) : !NameGroupRange(range.label, group, fs.type, r))
      continue;
    // With fs.first 2048 and 8 sectors a block, block 1 alone becomes sectors 2056 to 2063.
    r.first = fs.first + static_cast<int64_t>(range.first) * fs.blockSectors;
    const uint64_t lastBlock = std::min<uint64_t>(range.last, blocks - 1);
    r.last =
        std::min(fs.last, fs.first + static_cast<int64_t>(lastBlock + 1) * fs.blockSectors - 1);
    // The first superblock lies 1024 bytes into the file system, after
    // the boot block, whatever the block size.
    if (groupsSeen && group == 0 && range.label == "Super Block" && r.first < fs.first + 2)
      r.first = fs.first + 2;
    fs.regions.push_back(r);
  }
  // These are the two sectors that the superblock's region was moved clear of above; a file system
  // of one sector has no room for them.
  if (groupsSeen && fs.last >= fs.first + 1)
    fs.regions.push_back(
        {fs.first, fs.first + 1, "boot block (not used by the file system)", "boot blk"});
}

}  // namespace disklayout

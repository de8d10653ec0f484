// What the layout probes find, in the editor's 512-byte sectors counted
// from the start of the target (int64_t throughout: disks outgrow 32 bits).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace disklayout {

// A stretch of sectors that is one structure: a partition table, a FAT, an
// inode table, the MFT.
struct Region {
  int64_t first = 0, last = 0;
  std::string name;  // in the window: "FAT 1", "inode table (group 2)"
  std::string hint;  // on the main screen, a few characters: "FAT", "inode tbl"
  bool operator==(const Region&) const = default;
};

struct Partition {
  int number = 0;  // as the table numbers it, from 1
  int64_t first = 0, last = 0;
  std::string typeName;  // "DOS FAT16 (0x06)", "Linux filesystem", "type 0x83"
  std::string name;      // a GPT partition's own name, or empty
  bool extended = false;
  bool operator==(const Partition&) const = default;
};

struct PartitionMap {
  std::string tableType;  // libblkid's name: "dos", "gpt", ... ; empty: none found
  std::string problem;    // what was wrong with it, or empty
  std::vector<Partition> partitions;
  std::vector<Region> tableAreas;  // the tables' own sectors
  bool operator==(const PartitionMap&) const = default;
};

// A file system found at the start of a partition, or of the whole target.
struct FileSystem {
  int64_t first = 0, last = 0;
  std::string type;     // libblkid's TYPE: "vfat", "ext4", "ntfs"
  std::string version;  // "FAT16", "1.0"
  std::string label;
  std::string problem;           // what could not be read, or empty
  bool structuresKnown = false;  // the Sleuth Kit opened it
  int64_t blockSectors = 1;      // editor sectors per block of the file system
  std::vector<Region> regions;   // its structures, sorted by first sector
  int64_t dataStart = -1;        // a FAT's first data cluster, or -1
  int partition = 0;             // the number of its partition, 0 for the whole target
  int library = -1;              // what the structure library holds for it (fs_structures)
  bool operator==(const FileSystem&) const = default;
};

enum class Allocation { Unknown, Allocated, Free };

enum class OwnerState {
  NotLooked,     // the walk was not asked for yet
  NeedsLibrary,  // built without the Sleuth Kit
  NoFileSystem,  // the sector lies in no file system that could be read
  Found,
  NoFile,   // no file holds the sector
  Stopped,  // a key stopped the walk
  Failed,   // the walk gave up on a damaged structure
};

struct Owner {
  OwnerState state = OwnerState::NotLooked;
  std::string path;       // from the file system's root, '/'-separated
  std::string stream;     // an NTFS stream or an indirect-block list, or empty
  int64_t byteFirst = 0;  // the bytes of the file this sector holds
  int64_t byteLast = 0;
  int64_t fileSize = 0;
  int64_t firstSector = -1;  // the file's first sector, -1 when none
  bool directory = false;
};

// A place the window offers to go to.
struct Place {
  std::string name;  // "the partition's start", "FAT 2"
  int64_t sector = 0;
};

}  // namespace disklayout

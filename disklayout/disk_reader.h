// The disk as the layout libraries read it: a read-only descriptor of the
// open target of its own (never the editor's), its size, and the size of
// the disk's own sectors, which the editor's 512-byte sectors may differ
// from (an image of a disk with 4096-byte sectors).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace disklayout {

constexpr int EditorSectorSize = 512;

struct DiskReader {
  platform::FileHandle fd = platform::NoFile;
  int64_t size = 0;            // bytes
  unsigned sectorSize = 512;   // the disk's logical sector, in bytes
  std::string sectorSizeNote;  // why the setting was not taken, or empty
  bool operator==(const DiskReader&) const = default;
};

// The setting DEXLON_SECTOR_SIZE (512, 1024, 2048 or 4096; unset, 512);
// `note` tells why a value given was not taken.
unsigned SectorSizeSetting(std::string& note);

// A reader of the target open now in the sector source; false (and fd
// NoFile) when none can be had.
bool OpenTargetReader(DiskReader& reader);

// A reader of a descriptor the caller made (the fuzz targets, tests); the
// reader owns it from now on.
bool AdoptReader(DiskReader& reader, platform::FileHandle fd, unsigned sectorSize);

void CloseReader(DiskReader& reader);

// Reads up to `count` bytes at `offset`; how many arrived (0 past the end
// or at an error).
uint32_t ReadBytes(const DiskReader& reader, int64_t offset, void* buffer, uint32_t count);

}  // namespace disklayout

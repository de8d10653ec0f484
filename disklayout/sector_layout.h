// Where a sector lies on the disk: the partition map and the file systems
// of the open target, probed once per target and kept until a write into a
// structure they came from, and what they say of one sector. Nothing here
// draws; the window and the hint of the main screen show it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "disklayout/disk_reader.h"
#include "disklayout/layout_types.h"

namespace disklayout {

struct SectorLayoutState {
  bool Probed = false;
  std::string ReaderProblem;  // why the target could not be read for its layout
  DiskReader Reader;
  PartitionMap Map;
  std::vector<FileSystem> FileSystems;
  std::vector<bool> FileSystemStale;  // to be probed again before the next answer
  bool MapStale = false;              // the whole map, likewise
  bool operator==(const SectorLayoutState&) const = default;
};

extern SectorLayoutState SectorLayout;

// The most characters a hint has.
constexpr size_t HintLength = 15;

// What the kept layout says of one sector, without a walk of the files.
struct SectorFacts {
  int64_t sector = 0;
  const Region* tableArea = nullptr;  // a partition table's own sector
  const Partition* partition = nullptr;
  const FileSystem* fileSystem = nullptr;
  const Region* region = nullptr;  // the file system's structure there
  Allocation allocation = Allocation::Unknown;
  std::string hint;  // the few characters of the main screen
};

// Probes the open target's layout unless it is kept already.
void EnsureProbed();

// Probes a disk the caller opened (tests, fuzz targets); the state owns it.
void ProbeReader(DiskReader reader);

SectorFacts FactsAbout(int64_t sector);

// The places the window offers for the sector: the partition's start, the
// file system's structures, the partitions in their order.
std::vector<Place> PlacesFor(const SectorFacts& facts);

// The file holding the sector (a walk the first time; see OwnerOf).
Owner OwnerAt(const SectorFacts& facts, const std::function<bool(int64_t)>& goOn);

// A new target: everything kept is let go.
void ForgetTarget();

// A sector was written: what came from the structure it lies in is probed
// again when next needed (the partition map for a table's sector or one
// outside every file system; else that file system). Cheap: a run of
// writes costs one probe afterwards.
void ForgetAfterWrite(int64_t sector);

void ResetSectorLayout();

}  // namespace disklayout

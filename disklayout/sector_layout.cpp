/*
 * Holds one shared picture of the target and answers from it what lies at a sector. Probing has
 * two steps: ProbeAll reads the partition map and lists the file systems as stale, then ProbeStale
 * reads those. EnsureProbed runs whatever is due before facts are given, and ForgetAfterWrite only
 * marks what a write may have changed. The pointers in SectorFacts lead into this shared state, so
 * they do not outlive a new probe or a reset.
 */
#include "disklayout/sector_layout.h"

#include "disklayout/file_system_probe.h"
#include "disklayout/fs_structures.h"
#include "disklayout/partition_map.h"

namespace disklayout {

// FileSystemStale runs parallel to FileSystems, one flag per index, so the two must change
// together.
SectorLayoutState SectorLayout;

namespace {

// `regions` must be sorted by first sector, as the loop stops at the first one past `sector`.
// Where regions overlap the shortest wins: with 0-99 and 10-19, sector 12 gives the second and
// sector 50 the first.
const Region* SmallestRegionAt(const std::vector<Region>& regions, int64_t sector) {
  const Region* best = nullptr;
  for (const Region& r : regions) {
    if (r.first > sector) break;
    if (sector <= r.last && (!best || r.last - r.first < best->last - best->first)) best = &r;
  }
  return best;
}

void ProbeFileSystemAt(size_t index) {
  FileSystem& fs = SectorLayout.FileSystems[index];
  // Must come before the assignment below, which overwrites the index needed to find the open
  // handle.
  CloseStructures(fs);
  // The probe is given only a range of sectors, so the partition's number is carried over by hand.
  const int partition = fs.partition;
  fs = ProbeFileSystem(SectorLayout.Reader, fs.first, fs.last);
  fs.partition = partition;
  if (!fs.type.empty() && fs.problem.empty()) OpenStructures(SectorLayout.Reader, fs);
  SectorLayout.FileSystemStale[index] = false;
}

void ProbeAll() {
  // Handles go before the list that holds their indices is cleared.
  CloseAllStructures();
  SectorLayout.Map = ProbePartitionMap(SectorLayout.Reader);
  SectorLayout.FileSystems.clear();
  const int64_t lastSector = SectorLayout.Reader.size / EditorSectorSize - 1;
  for (const Partition& p : SectorLayout.Map.partitions) {
    // An extended partition is only a container; its logical partitions have entries of their own.
    if (p.extended || p.first > lastSector) continue;
    FileSystem fs;
    fs.first = p.first;
    fs.last = std::min(p.last, lastSector);
    fs.partition = p.number;
    SectorLayout.FileSystems.push_back(fs);
  }
  // No table: a partition image, a file system from sector 0.
  if (SectorLayout.Map.tableType.empty() && lastSector >= 0) {
    FileSystem fs;
    fs.last = lastSector;
    SectorLayout.FileSystems.push_back(fs);
  }
  // Nothing has been read from the file systems yet: callers must run ProbeStale next.
  SectorLayout.FileSystemStale.assign(SectorLayout.FileSystems.size(), true);
  SectorLayout.Probed = true;
}

void ProbeStale() {
  for (size_t i = 0; i < SectorLayout.FileSystems.size(); ++i)
    if (SectorLayout.FileSystemStale[i]) ProbeFileSystemAt(i);
}

// The most specific answer comes first: table area, structure, allocation, file system type,
// partition. "unused" is left for sectors outside all partitions of a disk that has a table.
std::string LongHintOf(const SectorFacts& f) {
  if (f.tableArea) return f.tableArea->hint;
  if (f.fileSystem && !f.fileSystem->type.empty()) {
    if (f.region) return f.region->hint;
    if (f.allocation == Allocation::Allocated) return "data";
    if (f.allocation == Allocation::Free) return "free";
    return f.fileSystem->type;
  }
  if (f.partition) return "part " + std::to_string(f.partition->number);
  if (!SectorLayout.Map.tableType.empty()) return "unused";
  return "";
}

// The hint has its few cells: a longer name from libblkid ("linux_raid_member")
// or a region's label is cut to them.
std::string HintOf(const SectorFacts& f) {
  return LongHintOf(f).substr(0, HintLength);
}

}  // namespace

// Keeps the reader, which the next ForgetTarget closes.
void ProbeReader(DiskReader reader) {
  ForgetTarget();
  SectorLayout.Reader = reader;
  ProbeAll();
  ProbeStale();
}

void EnsureProbed() {
  // After a write to a table the same open reader is used again; only the map and the file systems
  // are read anew.
  if (SectorLayout.MapStale) {
    SectorLayout.MapStale = false;
    ProbeAll();
  }
  if (!SectorLayout.Probed) {
    ForgetTarget();
    DiskReader reader;
    if (!OpenTargetReader(reader)) {
      SectorLayout.ReaderProblem = "the target cannot be opened again for reading";
      // Set on failure too, so that later questions do not try to open the target again until it
      // is forgotten.
      SectorLayout.Probed = true;
      return;
    }
    SectorLayout.Reader = reader;
    ProbeAll();
  }
  ProbeStale();
}

SectorFacts FactsAbout(int64_t sector) {
  EnsureProbed();
  SectorFacts f;
  f.sector = sector;
  f.tableArea = SmallestRegionAt(SectorLayout.Map.tableAreas, sector);
  f.partition = PartitionAt(SectorLayout.Map, sector);
  for (const FileSystem& fs : SectorLayout.FileSystems) {
    if (sector < fs.first || sector > fs.last) continue;
    f.fileSystem = &fs;
    f.region = SmallestRegionAt(fs.regions, sector);
    // Without known structures, allocation keeps its default value.
    if (fs.structuresKnown) f.allocation = AllocationAt(fs, sector);
    break;
  }
  f.hint = HintOf(f);
  return f;
}

std::vector<Place> PlacesFor(const SectorFacts& f) {
  std::vector<Place> places;
  // Each place once: a structure that starts where another does adds nothing.
  auto add = [&places](const std::string& name, int64_t sector) {
    for (const Place& p : places)
      if (p.name == name || p.sector == sector) return;
    places.push_back({name, sector});
  };
  if (f.partition) add("the partition's start", f.partition->first);
  if (f.fileSystem) {
    // The first block group's structures stand for every group's: their
    // backups and the other groups' tables are a seek away from there.
    for (const Region& r : f.fileSystem->regions) {
      // "inode table (group 2)" is left out; "inode table (group 0)" and names without a group,
      // such as "FAT 1", are kept.
      const bool otherGroup = r.name.find(" (group ") != std::string::npos &&
                              r.name.find(" (group 0)") == std::string::npos;
      if (!otherGroup && r.name.find("backup") == std::string::npos) add(r.name, r.first);
    }
    if (f.fileSystem->dataStart >= 0) add("the first data cluster", f.fileSystem->dataStart);
  }
  return places;
}

Owner OwnerAt(const SectorFacts& facts, const std::function<bool(int64_t)>& goOn) {
  // Asked first because a build without the library never sets structuresKnown, and the next test
  // would then blame the file system.
  if (!HaveStructureLibrary()) {
    Owner o;
    o.state = OwnerState::NeedsLibrary;
    return o;
  }
  if (!facts.fileSystem || !facts.fileSystem->structuresKnown) {
    Owner o;
    o.state = OwnerState::NoFileSystem;
    return o;
  }
  return OwnerOf(*facts.fileSystem, facts.sector, goOn);
}

// The open file systems read through the reader, so they are closed before it. The reset also
// clears Probed, and the next EnsureProbed opens the target again.
void ForgetTarget() {
  CloseAllStructures();
  CloseReader(SectorLayout.Reader);
  SectorLayout = {};
}

void ForgetAfterWrite(int64_t sector) {
  // Before the first probe there is nothing to mark, and a stale map already brings every file
  // system with it.
  if (!SectorLayout.Probed || SectorLayout.MapStale) return;
  for (size_t i = 0; i < SectorLayout.FileSystems.size(); ++i) {
    const FileSystem& fs = SectorLayout.FileSystems[i];
    if (sector < fs.first || sector > fs.last) continue;
    // A write inside a file system makes only that one stale. If the sector is also a table area,
    // the loop goes on and the whole map is marked.
    if (!SmallestRegionAt(SectorLayout.Map.tableAreas, sector)) {
      SectorLayout.FileSystemStale[i] = true;
      return;
    }
  }
  // A table's sector, or one outside every file system (where a table may
  // be made): the whole map is read again.
  SectorLayout.MapStale = true;
}

void ResetSectorLayout() {
  ForgetTarget();
}

}  // namespace disklayout

/*
 * Asks libblkid for the partition table and copies its answer into a PartitionMap in 512-byte
 * sectors. DOS and GPT tables also get regions for the sectors they take themselves; other types
 * get none. PartitionAt works on the finished map alone and reads nothing from the disk.
 */
#include "disklayout/partition_map.h"

#include <blkid/blkid.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "disklayout/gpt_areas.h"
#include "disklayout/partition_types.h"

namespace disklayout {
namespace {

// Frees the probe on every return path. The list, tables and strings libblkid hands out belong to
// the probe, so the map has to hold copies of them.
struct ProbeHandle {
  blkid_probe probe = blkid_new_probe();
  ~ProbeHandle() {
    if (probe) blkid_free_probe(probe);
  }
};

int64_t EditorSectorOfByte(int64_t byte) {
  return byte / EditorSectorSize;
}

void AddDosTables(const DiskReader& reader, blkid_partlist list, PartitionMap& map) {
  // Tables are whole disk sectors: with 4096-byte ones the span is 8, and the boot record covers
  // editor sectors 0 to 7.
  const int64_t span = reader.sectorSize / EditorSectorSize;
  map.tableAreas.push_back({0, span - 1, "master boot record", "MBR"});
  // Each logical partition's table (an extended boot record) lies in a
  // sector of the extended partition: libblkid tells where.
  const int count = blkid_partlist_numof_partitions(list);
  for (int i = 0; i < count; ++i) {
    blkid_partition p = blkid_partlist_get_partition(list, i);
    // Primary partitions are listed in the boot record itself, which is already added.
    if (!blkid_partition_is_logical(p)) continue;
    blkid_parttable table = blkid_partition_get_table(p);
    if (!table) continue;
    // The offset is in bytes: 1048576 becomes sector 2048.
    const int64_t at = EditorSectorOfByte(blkid_parttable_get_offset(table));
    if (at <= 0) continue;
    bool known = std::any_of(map.tableAreas.begin(), map.tableAreas.end(),
                             [&](const Region& r) { return r.first == at; });
    if (!known) map.tableAreas.push_back({at, at + span - 1, "extended boot record", "EBR"});
  }
}

}  // namespace

PartitionMap ProbePartitionMap(const DiskReader& reader) {
  PartitionMap map;
  ProbeHandle handle;
  blkid_probe pr = handle.probe;
  if (!pr || blkid_probe_set_device(pr, reader.fd, 0, reader.size) != 0) {
    map.problem = "libblkid could not read the target";
    return map;
  }
  blkid_probe_set_sectorsize(pr, reader.sectorSize);
  // Superblock probing is on by default in libblkid and partition probing is off; only the table
  // is wanted here.
  blkid_probe_enable_superblocks(pr, 0);
  blkid_probe_enable_partitions(pr, 1);
  blkid_probe_set_partitions_flags(pr, BLKID_PARTS_ENTRY_DETAILS);
  const int found = blkid_do_safeprobe(pr);
  // The safe probe returns -2 when several signatures contradict each other.
  if (found == -2) {
    map.problem = "more than one kind of partition table: none is trusted";
    return map;
  }
  // Here 1 means nothing was found and a negative value an error. Either way tableType stays
  // empty, and ProbeAll then looks for one file system from sector 0.
  if (found != 0) return map;
  blkid_partlist list = blkid_probe_get_partitions(pr);
  blkid_parttable table = list ? blkid_partlist_get_table(list) : nullptr;
  if (!table) return map;
  const char* type = blkid_parttable_get_type(table);
  map.tableType = type ? type : "";
  const int count = blkid_partlist_numof_partitions(list);
  for (int i = 0; i < count; ++i) {
    blkid_partition p = blkid_partlist_get_partition(list, i);
    Partition part;
    part.number = blkid_partition_get_partno(p);
    // libblkid counts partitions in 512-byte sectors, whatever the disk's.
    const int64_t start = blkid_partition_get_start(p), size = blkid_partition_get_size(p);
    // A damaged entry can name sectors no disk has: it is told, not used.
    if (start < 0 || size <= 0 || start > INT64_MAX - size) {
      map.problem = "partition " + std::to_string(blkid_partition_get_partno(p)) +
                    " has an impossible start or size";
      continue;
    }
    part.first = start;
    // The last sector is inclusive: start 2048 and size 2048 end at 4095.
    part.last = start + size - 1;
    part.extended = blkid_partition_is_extended(p) != 0;
    const char* name = blkid_partition_get_name(p);
    if (name) part.name = name;
    const char* typeText = blkid_partition_get_type_string(p);
    part.typeName =
        PartitionTypeName(map.tableType, blkid_partition_get_type(p), typeText ? typeText : "");
    map.partitions.push_back(part);
  }
  if (map.tableType == "dos") AddDosTables(reader, list, map);
  if (map.tableType == "gpt") {
    const int64_t headerByte = blkid_parttable_get_offset(table);
    AddGptAreas(reader, headerByte, map);
  }
  // The lookup by sector in SmallestRegionAt relies on this order.
  std::sort(map.tableAreas.begin(), map.tableAreas.end(),
            [](const Region& a, const Region& b) { return a.first < b.first; });
  return map;
}

// An extended partition is only remembered while the search goes on for a logical one inside it.
// With an extended one at 2048-9999 and a logical one at 4096-8191, sector 5000 gives the logical
// one and sector 3000 the extended one.
const Partition* PartitionAt(const PartitionMap& map, int64_t sector) {
  const Partition* container = nullptr;
  for (const Partition& p : map.partitions) {
    if (sector < p.first || sector > p.last) continue;
    if (!p.extended) return &p;
    container = &p;
  }
  return container;
}

}  // namespace disklayout

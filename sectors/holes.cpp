#include "sectors/holes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/file_extents.h"
#include "sectors/comparison.h"
#include "sectors/sector_source.h"

namespace sectors {
namespace {

// Sectors first .. end - 1 that hold some data.
struct DataExtent {
  int64_t first = 0;
  int64_t end = 0;
};

// The extents of one file, kept for walks backward.
struct ExtentMapKept {
  bool kept = false;
  platform::FileHandle handle = platform::NoFile;
  platform::FileIdentity identity;
  platform::FileStamp stamp;
  std::vector<DataExtent> map;
};

// One map for each side of a comparison: the target and the other.
struct HolesState {
  std::array<ExtentMapKept, 2> maps;
  size_t nextSlot = 0;
  int64_t walks = 0;
};

HolesState Holes;

// A target as the stretches see it: its file (none for a drive) and its
// last sector.
struct Layout {
  platform::FileHandle file = platform::NoFile;
  int64_t lastSector = -1;
};

Layout ShownLayout() {
  return {DiskMode ? platform::NoFile : TargetFile, LastSector};
}

int64_t CeilSectors(int64_t bytes) {
  return bytes / SectorSize + (bytes % SectorSize ? 1 : 0);
}

// A target whose layout the file system can tell: a regular file.
bool HasLayout(const Layout& layout) {
  return layout.file != platform::NoFile && platform::HandleIsRegularFile(layout.file);
}

SectorStretch Data(int64_t sectors) {
  return {false, std::max<int64_t>(sectors, 0)};
}

SectorStretch Hole(int64_t sectors) {
  return {true, sectors};
}

// The extents of the whole file, each sector that holds a byte of data
// counted as data; the short last sector is data too.
std::vector<DataExtent> WalkExtents(platform::FileHandle file, int64_t size) {
  std::vector<DataExtent> map;
  auto add = [&map](int64_t first, int64_t end) {
    if (!map.empty() && map.back().end >= first)
      map.back().end = std::max(map.back().end, end);
    else
      map.push_back({first, end});
  };
  for (int64_t offset = 0; offset < size;) {
    int64_t data = 0, hole = 0;
    platform::ExtentAnswer answer = platform::NextDataOffset(file, offset, data);
    if (answer == platform::ExtentAnswer::NoneAfter ||
        (answer == platform::ExtentAnswer::Found && data >= size))
      break;
    if (answer == platform::ExtentAnswer::Unsupported ||
        platform::NextHoleOffset(file, data, hole) != platform::ExtentAnswer::Found) {
      add(offset / SectorSize, CeilSectors(size));
      break;
    }
    add(data / SectorSize, CeilSectors(hole));
    if (hole <= data) break;  // no progress: the file system answered nonsense
    offset = hole;
  }
  if (size % SectorSize) add(size / SectorSize, size / SectorSize + 1);
  return map;
}

// The kept map of a file, walked anew when the file is another one or changed.
const std::vector<DataExtent>& ExtentMap(platform::FileHandle file,
                                         const platform::FileStamp& stamp) {
  const platform::FileIdentity identity = platform::IdentityOfHandle(file);
  for (ExtentMapKept& kept : Holes.maps)
    if (kept.kept && kept.handle == file && platform::SameFile(kept.identity, identity) &&
        kept.stamp == stamp)
      return kept.map;
  ExtentMapKept& slot = Holes.maps[Holes.nextSlot];
  Holes.nextSlot = (Holes.nextSlot + 1) % Holes.maps.size();
  slot.map = WalkExtents(file, stamp.size);
  slot.kept = true;
  slot.handle = file;
  slot.identity = identity;
  slot.stamp = stamp;
  ++Holes.walks;
  return slot.map;
}

SectorStretch ForwardStretch(const Layout& layout, int64_t first) {
  if (first < 0 || first > layout.lastSector) return {};
  const int64_t toEnd = layout.lastSector - first + 1;
  const platform::FileStamp stamp = platform::StampOfHandle(layout.file);
  if (!HasLayout(layout) || !stamp.known) return Data(toEnd);
  const int64_t size = stamp.size;
  const int64_t wholeSectors = size / SectorSize;  // sectors that lie wholly inside the file
  const int64_t offset = first * SectorSize;
  if (first >= wholeSectors) return Data(toEnd);
  int64_t data = 0;
  platform::ExtentAnswer answer = platform::NextDataOffset(layout.file, offset, data);
  if (answer == platform::ExtentAnswer::Unsupported) return Data(toEnd);
  if (answer == platform::ExtentAnswer::NoneAfter) data = size;
  // The sectors before the one where the data begins are wholly hole.
  const int64_t holeSectors = std::min(std::min(data, size) / SectorSize, wholeSectors) - first;
  if (holeSectors > 0) return Hole(std::min(holeSectors, toEnd));
  int64_t hole = 0;
  if (platform::NextHoleOffset(layout.file, std::max(data, offset), hole) !=
      platform::ExtentAnswer::Found)
    return Data(toEnd);
  if (hole >= size) return Data(toEnd);
  return Data(std::min(std::max<int64_t>(CeilSectors(hole) - first, 1), toEnd));
}

SectorStretch BackwardStretch(const Layout& layout, int64_t last) {
  if (last < 0 || last > layout.lastSector) return {};
  const platform::FileStamp stamp = platform::StampOfHandle(layout.file);
  if (!HasLayout(layout) || !stamp.known) return Data(last + 1);
  const int64_t fileSectors = CeilSectors(stamp.size);
  // Past the file's present end a read says what is there.
  if (last >= fileSectors) return Data(last - fileSectors + 1);
  const std::vector<DataExtent>& map = ExtentMap(layout.file, stamp);
  auto after = std::upper_bound(map.begin(), map.end(), last,
                                [](int64_t s, const DataExtent& e) { return s < e.first; });
  if (after != map.begin()) {
    const DataExtent& extent = *std::prev(after);
    if (last < extent.end) return Data(last - extent.first + 1);
    return Hole(last - extent.end + 1);
  }
  return Hole(last + 1);
}

Layout OtherLayout() {
  return {Comparison.Open ? Comparison.Other.file : platform::NoFile,
          Comparison.Open ? Comparison.Other.lastSector : -1};
}

}  // namespace

SectorStretch StretchFrom(int64_t first) {
  return ForwardStretch(ShownLayout(), first);
}

SectorStretch StretchBefore(int64_t last) {
  return BackwardStretch(ShownLayout(), last);
}

SectorStretch OtherStretchFrom(int64_t first) {
  return ForwardStretch(OtherLayout(), first);
}

SectorStretch OtherStretchBefore(int64_t last) {
  return BackwardStretch(OtherLayout(), last);
}

bool RunIsHole(int64_t first, int64_t count) {
  if (count <= 0) return false;
  const SectorStretch stretch = StretchFrom(first);
  return stretch.hole && stretch.sectors >= count;
}

bool SectorInHole(HoleCursor& cursor, int64_t sector) {
  if (sector < cursor.holeEnd && sector >= cursor.dataEnd) return true;
  if (sector < cursor.dataEnd && sector >= cursor.holeEnd) return false;
  const SectorStretch stretch = StretchFrom(sector);
  cursor = {};
  (stretch.hole ? cursor.holeEnd : cursor.dataEnd) = sector + stretch.sectors;
  return stretch.hole;
}

bool TakeHoleSectorAt(int64_t sector, HoleCursor& cursor) {
  if (!SectorInHole(cursor, sector)) return false;
  CurrentSector = sector;
  SectorBuffer.fill(0);
  ValidBytes = SectorSize;
  return true;
}

bool AllFill(const uint8_t* bytes, int count, uint8_t fill) {
  if (count <= 0) return true;
  // Each byte equal to the one before it, and the first equal to fill: one
  // memcmp, at the speed of the C library's vector code.
  return bytes[0] == fill && std::memcmp(bytes, bytes + 1, static_cast<size_t>(count - 1)) == 0;
}

void ForgetExtents() {
  for (ExtentMapKept& kept : Holes.maps) kept = {};
}

int64_t ExtentWalks() {
  return Holes.walks;
}

void ResetHoles() {
  Holes = {};
}

}  // namespace sectors

#include "sectors/bad_sector_map.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

#include "platform/system.h"
#include "platform/text_files.h"
#include "sectors/bad_sectors.h"
#include "sectors/comparison.h"
#include "sectors/sector_source.h"

namespace sectors {
namespace {

// A mapfile of a large disk with many bad areas is a few megabytes.
constexpr size_t LargestMap = 64u << 20;

struct MapState {
  Mapfile loaded;  // the last map loaded, as it was
  bool any = false;
  std::string settingPath;  // DEXLON_MAPFILE, while it follows the set
};

MapState Map;

int64_t TargetBytes() {
  if (DiskMode || TargetSize == 0) return (int64_t{LastSector} + 1) * SectorSize;
  return TargetSize;
}

// Statuses over bytes: each key starts a stretch that runs to the next key
// (the last to `end`).
struct Painting {
  std::map<int64_t, char> starts;
  int64_t end = 0;

  char At(int64_t pos) const { return std::prev(starts.upper_bound(pos))->second; }

  void Paint(int64_t from, int64_t to, char status) {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, end);
    if (from >= to) return;
    const char after = At(to - 1);
    auto first = starts.lower_bound(from);
    auto last = starts.lower_bound(to);
    starts.erase(first, last);
    starts[from] = status;
    if (to < end && !starts.count(to)) starts[to] = after;
  }

  std::vector<MapBlock> Blocks() const {
    std::vector<MapBlock> blocks;
    for (auto it = starts.begin(); it != starts.end(); ++it) {
      const int64_t stop = std::next(it) == starts.end() ? end : std::next(it)->first;
      if (!blocks.empty() && blocks.back().status == it->second)
        blocks.back().size += stop - it->first;
      else
        blocks.push_back({it->first, stop - it->first, it->second});
    }
    return blocks;
  }
};

}  // namespace

MapLoadResult LoadBadSectorMap(const std::string& path) {
  MapLoadResult result;
  std::string text;
  switch (platform::ReadTextFile(path, LargestMap, text)) {
    case platform::TextRead::Read:
      break;
    case platform::TextRead::Missing:
      result.result = MapLoad::Missing;
      return result;
    case platform::TextRead::NotAFile:
      result.result = MapLoad::NotAFile;
      return result;
    case platform::TextRead::TooLarge:
      result.result = MapLoad::TooLarge;
      return result;
    case platform::TextRead::Failed:
      result.result = MapLoad::Unreadable;
      return result;
  }
  MapParse parse = ParseMapfile(text);
  if (!parse.ok) {
    result.result = MapLoad::Malformed;
    result.line = parse.line;
    result.reason = parse.reason;
    return result;
  }
  const bool setBefore = BadSectorCount() > 0;
  const int64_t highest = std::max<int64_t>(LastSector, 0);
  for (const MapBlock& block : parse.map.blocks) {
    const int64_t end = block.pos + block.size;
    if (MapStatusIsBad(block.status)) {
      // Every sector the block touches has bytes that did not read.
      MarkSectorsBad(block.pos / SectorSize,
                     std::min((end + SectorSize - 1) / SectorSize - 1, highest));
    } else if (block.status == '+') {
      MarkSectorsGood((block.pos + SectorSize - 1) / SectorSize, end / SectorSize - 1);
    }
  }
  Map.loaded = std::move(parse.map);
  Map.any = true;
  // The set is the map's now, unless it held sectors of its own before.
  if (!setBefore) MarkBadSectorsSaved();
  return result;
}

Mapfile BadSectorMap() {
  Painting painting;
  painting.end = TargetBytes();
  if (Map.any && !Map.loaded.blocks.empty())
    painting.end =
        std::max(painting.end, Map.loaded.blocks.back().pos + Map.loaded.blocks.back().size);
  Mapfile map;
  if (Map.any) map = Map.loaded;
  map.blocks.clear();
  if (painting.end <= 0) return map;
  painting.starts[0] = '?';
  if (Map.any)
    for (const MapBlock& block : Map.loaded.blocks)
      painting.Paint(block.pos, block.pos + block.size,
                     MapStatusIsBad(block.status) ? '?' : block.status);
  for (const BadSectorRange& range : BadSectorRanges())
    painting.Paint(range.first * SectorSize, (range.last + 1) * SectorSize, '-');
  // Where the loaded map and the set agree on bad bytes, the map keeps its
  // own word for them (untrimmed, unscraped).
  const std::vector<BadSectorRange> ranges = BadSectorRanges();
  if (Map.any)
    for (const MapBlock& block : Map.loaded.blocks) {
      if (!MapStatusIsBad(block.status) || block.status == '-') continue;
      for (const BadSectorRange& range : ranges)
        painting.Paint(std::max(range.first * SectorSize, block.pos),
                       std::min((range.last + 1) * SectorSize, block.pos + block.size),
                       block.status);
    }
  map.blocks = painting.Blocks();
  return map;
}

platform::WriteFault SaveBadSectorMap(const std::string& path) {
  const platform::WriteFault fault = platform::ReplaceTextFile(path, FormatMapfile(BadSectorMap()));
  if (fault == platform::WriteFault::None) MarkBadSectorsSaved();
  return fault;
}

std::string MapLoadText(const MapLoadResult& result) {
  switch (result.result) {
    case MapLoad::Loaded:
      return "Map loaded";
    case MapLoad::Missing:
      return "Map file not found";
    case MapLoad::NotAFile:
      return "The map is not a regular file";
    case MapLoad::TooLarge:
      return "The map is too large";
    case MapLoad::Unreadable:
      return "The map cannot be read";
    case MapLoad::Malformed:
      break;
  }
  return "Bad map, line " + std::to_string(result.line) + ": " + result.reason;
}

MapLoadResult LoadSettingMap(bool& named) {
  Map.settingPath.clear();
  const std::optional<std::string> path = platform::GetEnvironment("DEXLON_MAPFILE");
  named = path && !path->empty();
  if (!named) return {};
  MapLoadResult result = LoadBadSectorMap(*path);
  if (result.result == MapLoad::Loaded || result.result == MapLoad::Missing)
    Map.settingPath = *path;
  return result;
}

bool WriteBackSettingMap(platform::WriteFault& fault) {
  fault = platform::WriteFault::None;
  // The map is the target's: while the comparison target is shown, the set
  // in force is that one's, and the target's waits aside.
  if (Map.settingPath.empty() || ComparisonShown() || !BadSectorsChanged()) return true;
  fault = SaveBadSectorMap(Map.settingPath);
  return fault == platform::WriteFault::None;
}

void ReleaseSettingMap() {
  Map.settingPath.clear();
}

const std::string& SettingMapPath() {
  return Map.settingPath;
}

void ResetBadSectorMap() {
  Map = {};
}

}  // namespace sectors

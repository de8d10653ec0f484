#include "search/global_replace.h"

#include <vector>

#include "edit/write_batch.h"
#include "platform/clock.h"
#include "search/search_state.h"

namespace search {
namespace {

constexpr size_t BatchSectors = 512;
constexpr uint32_t BatchMilliseconds = 1000;

struct Gathered {
  std::vector<edit::SectorChange> changes;
  std::vector<uint16_t> firstMatches;
  uint32_t firstGathered = 0;  // MillisecondsNow when the first was gathered
};

Gathered gathered;

}  // namespace

void GatherReplacedSector(const std::array<uint8_t, sectors::SectorSize>& before,
                          uint16_t firstMatch) {
  if (gathered.changes.empty()) gathered.firstGathered = platform::MillisecondsNow();
  edit::SectorChange change;
  change.sector = sectors::CurrentSector;
  change.count = sectors::DiskMode ? sectors::SectorSize : sectors::ValidBytes;
  change.before = before;
  change.after = sectors::SectorBuffer;
  gathered.changes.push_back(change);
  gathered.firstMatches.push_back(firstMatch);
}

bool GatheredSectorsDue() {
  return gathered.changes.size() >= BatchSectors ||
         (!gathered.changes.empty() &&
          platform::MillisecondsSince(gathered.firstGathered) >= BatchMilliseconds);
}

bool WriteGatheredSectors(int64_t& failedSector) {
  if (gathered.changes.empty()) return true;
  const size_t written = edit::WriteSectorBatch(gathered.changes);
  const bool all = written == gathered.changes.size();
  if (!all) {
    failedSector = gathered.changes[written].sector;
    MatchOffset = gathered.firstMatches[written];
  }
  ResetGatheredSectors();
  return all;
}

void ResetGatheredSectors() {
  gathered = {};
}

}  // namespace search

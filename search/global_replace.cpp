/*
 * Holds the sectors a global replacement has changed until they are written as one batch. Three
 * parallel vectors share an index, so entry k of each belongs to the same sector. Replacements and
 * ReplacedSectors already include the gathered sectors, so a write takes back the counts of those
 * that did not reach the target, and then empties the batch.
 */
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
  std::vector<int64_t> replacements;  // of each sector
  uint32_t firstGathered = 0;         // MillisecondsNow when the first was gathered
};

Gathered gathered;

}  // namespace

void GatherReplacedSector(const std::array<uint8_t, sectors::SectorSize>& before,
                          uint16_t firstMatch, int64_t replacements) {
  // The clock starts with the first sector of a batch, so later ones cannot put off its time
  // limit.
  if (gathered.changes.empty()) gathered.firstGathered = platform::MillisecondsNow();
  edit::SectorChange change;
  change.sector = sectors::CurrentSector;
  change.count = sectors::DiskMode ? sectors::SectorSize : sectors::ValidBytes;
  change.before = before;
  change.after = sectors::SectorBuffer;
  gathered.changes.push_back(change);
  gathered.firstMatches.push_back(firstMatch);
  gathered.replacements.push_back(replacements);
}

bool GatheredSectorsDue() {
  return gathered.changes.size() >= BatchSectors ||
         (!gathered.changes.empty() &&
          platform::MillisecondsSince(gathered.firstGathered) >= BatchMilliseconds);
}

GatheredWrite WriteGatheredSectors(int64_t& sector) {
  if (gathered.changes.empty()) return GatheredWrite::Written;
  const edit::BatchResult result = edit::WriteSectorBatch(gathered.changes);
  using End = edit::BatchResult::End;
  // The summary counts only what reached the target.
  const size_t end = result.end == End::Done ? gathered.changes.size() : result.at;
  auto forget = [](size_t k) {
    Replacements -= gathered.replacements[k];
    --ReplacedSectors;
  };
  for (size_t k : result.leftAlone) {
    // Entries from `end` on are left to the next loop, or they would be subtracted twice: with 5
    // gathered and a stop at 3, that loop takes back 3 and 4.
    if (k >= end) continue;
    forget(k);
    ++LeftAloneSectors;
  }
  for (size_t k = end; k < gathered.changes.size(); ++k) forget(k);
  GatheredWrite outcome = GatheredWrite::Written;
  if (result.end != End::Done) {
    sector = gathered.changes[result.at].sector;
    outcome = result.end == End::Stopped ? GatheredWrite::Stopped : GatheredWrite::Failed;
    // Read before the reset below empties the vectors.
    if (outcome == GatheredWrite::Failed) MatchOffset = gathered.firstMatches[result.at];
  }
  ResetGatheredSectors();
  return outcome;
}

void ResetGatheredSectors() {
  gathered = {};
}

}  // namespace search

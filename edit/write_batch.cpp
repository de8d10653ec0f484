#include "edit/write_batch.h"

#include <algorithm>
#include <string>

#include "disklayout/sector_layout.h"
#include "edit/changed_on_disk.h"
#include "edit/write_failure.h"
#include "edit/write_journal.h"
#include "edit/write_sector.h"
#include "platform/dos_errors.h"
#include "platform/in_place_write.h"

namespace edit {
namespace {

int64_t PositionOf(const SectorChange& change) {
  return change.sector * sectors::SectorSize;
}

// Why the change cannot be written where it stands (past the end of a file
// that shrank since it was read, or outside the target), or empty.
std::string PlaceRefusal(const SectorChange& change, int64_t fileSize) {
  if (change.sector < 0 || change.sector > sectors::LastSector) return PastEndOfFileCause;
  if (sectors::DiskMode) return "";
  if (change.count == 0 || PositionOf(change) + change.count > fileSize) return PastEndOfFileCause;
  return "";
}

// One sector, unflushed for a file (the batch is flushed once); a drive
// flushes each of its writes itself. The failure's cause, or empty.
std::string WriteChange(const SectorChange& change) {
  if (sectors::DiskMode) {
    sectors::DiskError =
        sectors::AbsoluteWrite(change.after.data(), sectors::DriveNumber, 1, change.sector);
    return sectors::DiskError == 0 ? "" : DiskWriteCause(sectors::DiskError);
  }
  platform::WriteFault fault = platform::WriteInPlaceUnflushed(
      sectors::TargetFile, PositionOf(change), change.after.data(), change.count);
  return fault == platform::WriteFault::None ? "" : platform::WriteFaultText(fault);
}

void Tell(const SectorChange& change, WriteOutcome outcome, bool overOthers = false) {
  if (!WriteState.Observer) return;
  WriteReport report;
  report.diskMode = sectors::DiskMode;
  report.driveNumber = sectors::DriveNumber;
  report.sector = change.sector;
  report.position = PositionOf(change);
  report.bytes = change.after.data();
  report.count = change.count;
  report.overOthers = overOthers;
  report.unattended = true;
  report.outcome = outcome;
  WriteState.Observer(report);
}

BatchResult& Fail(BatchResult& result, const SectorChange& change, size_t at,
                  const std::string& cause) {
  Tell(change, WriteOutcome::Failed);
  ReportWriteFailure(change.sector, cause);
  result.end = BatchResult::End::Failed;
  result.at = at;
  return result;
}

// The changes to be written, each with the target's bytes of now as its
// `before` (what the journal must record), and where it stands in the batch.
struct Accepted {
  std::vector<SectorChange> changes;
  std::vector<size_t> index;
  std::vector<bool> overOthers;  // written over another program's bytes after W
  void Add(const SectorChange& change, size_t k, const std::vector<uint8_t>& present, bool over) {
    SectorChange& kept = changes.emplace_back(change);
    std::copy(present.begin(), present.end(), kept.before.begin());
    index.push_back(k);
    overOthers.push_back(over);
  }
  void CutAt(size_t j) {
    changes.resize(j);
    index.resize(j);
    overOthers.resize(j);
  }
  void Drop(size_t j) {
    const auto at = static_cast<std::ptrdiff_t>(j);
    changes.erase(changes.begin() + at);
    index.erase(index.begin() + at);
    overOthers.erase(overOthers.begin() + at);
  }
};

void LeaveAlone(BatchResult& result, const SectorChange& change, size_t k) {
  result.leftAlone.insert(std::lower_bound(result.leftAlone.begin(), result.leftAlone.end(), k), k);
  Tell(change, WriteOutcome::Discarded);
}

void StopAt(BatchResult& result, const SectorChange& change, size_t k) {
  result.end = BatchResult::End::Stopped;
  result.at = k;
  Tell(change, WriteOutcome::Declined);
}

// Takes the changes from the first on, each sector's present bytes read and
// compared with the bytes it was changed from, until one cannot be placed
// or read (its cause returned, `result.at` naming it) or the user stops the
// batch at a sector another program changed. A question takes the user's
// time, in which another program may write again into the sectors taken
// before it: after one, those are read again, and asked about in turn.
std::string Accept(const std::vector<SectorChange>& changes, int64_t fileSize, Accepted& accepted,
                   BatchResult& result) {
  std::vector<uint8_t> present;
  std::string refusal;
  bool asked = false;
  for (size_t k = 0; k < changes.size(); ++k) {
    const SectorChange& change = changes[k];
    refusal = PlaceRefusal(change, fileSize);
    const PresentBytes found = refusal.empty()
                                   ? CheckPresentBytes(change.sector, change.count, change.before,
                                                       present, ChangedWork::Batch)
                                   : PresentBytes::Unreadable;
    if (refusal.empty() && found == PresentBytes::Unreadable) refusal = ReadCause;
    if (!refusal.empty()) {
      result.at = k;
      break;
    }
    asked = asked || found != PresentBytes::Unchanged;
    if (found == PresentBytes::Discard) {
      LeaveAlone(result, change, k);
    } else if (found == PresentBytes::KeepEditing) {
      StopAt(result, change, k);
      break;
    } else {
      accepted.Add(change, k, present, found == PresentBytes::WriteOver);
    }
  }
  while (asked) {
    asked = false;
    for (size_t j = 0; j < accepted.changes.size(); ++j) {
      SectorChange& kept = accepted.changes[j];
      const size_t k = accepted.index[j];
      const PresentBytes found =
          CheckPresentBytes(kept.sector, kept.count, kept.before, present, ChangedWork::Batch);
      if (found == PresentBytes::Unchanged) continue;
      if (found == PresentBytes::Unreadable || found == PresentBytes::KeepEditing) {
        // Nothing from this change on is written.
        if (found == PresentBytes::KeepEditing) {
          StopAt(result, changes[k], k);
          refusal.clear();
        } else {
          refusal = ReadCause;
          result.at = k;
        }
        accepted.CutAt(j);
        return refusal;
      }
      asked = true;
      if (found == PresentBytes::Discard) {
        LeaveAlone(result, changes[k], k);
        accepted.Drop(j--);
        continue;
      }
      std::copy(present.begin(), present.end(), kept.before.begin());
      accepted.overOthers[j] = true;
    }
  }
  return refusal;
}

}  // namespace

BatchResult WriteSectorBatch(const std::vector<SectorChange>& changes) {
  BatchResult result;
  if (changes.empty()) return result;
  if (RefuseReadOnlyTarget()) {
    Tell(changes.front(), WriteOutcome::Failed);
    result.end = BatchResult::End::Failed;
    return result;
  }
  const std::string unnamed = TargetNameRefusal();
  if (!unnamed.empty()) return Fail(result, changes.front(), 0, unnamed);
  int64_t size = 0;
  if (!sectors::DiskMode && platform::DosFileSize(sectors::TargetFile, size) != platform::dos::Ok)
    return Fail(result, changes.front(), 0,
                platform::WriteFaultText(platform::WriteFault::DeviceError));
  // The changes before the first one that cannot be placed or read, or the
  // one the user stopped at, are written.
  Accepted accepted;
  const std::string refusal = Accept(changes, size, accepted, result);
  const size_t usable = accepted.changes.size();
  if (usable > 0) {
    const std::string journalFailure = JournalTheWrites(accepted.changes, usable);
    if (!journalFailure.empty())
      return Fail(result, accepted.changes.front(), accepted.index.front(), journalFailure);
  }
  size_t written = 0;
  std::string failure;
  while (written < usable && (failure = WriteChange(accepted.changes[written])).empty()) ++written;
  // What the layout kept of the structures written may be stale now, flushed
  // or not.
  for (size_t k = 0; k < written; ++k) disklayout::ForgetAfterWrite(accepted.changes[k].sector);
  if (written > 0 && !sectors::DiskMode) {
    // Only the flush tells whether the bytes are on the medium: without it
    // none of them counts as written.
    platform::WriteFault fault = platform::FlushInPlace(sectors::TargetFile);
    if (fault != platform::WriteFault::None) {
      for (size_t k = 1; k < written; ++k) Tell(accepted.changes[k], WriteOutcome::Failed);
      return Fail(result, accepted.changes.front(), accepted.index.front(),
                  platform::WriteFaultText(fault));
    }
  }
  for (size_t k = 0; k < written; ++k) {
    const SectorChange& change = accepted.changes[k];
    Tell(change, WriteOutcome::Written, accepted.overOthers[k]);
    // The sector shown, written as it is shown: the bytes it holds as read
    // are now these, or an edit of it would find it "changed on disk".
    if (change.sector == sectors::CurrentSector &&
        std::equal(change.after.begin(), change.after.begin() + change.count,
                   sectors::SectorBuffer.begin()))
      sectors::RememberSectorAsRead();
  }
  if (written > 0) SectorWritten = true;
  result.written = written;
  if (written < usable)
    return Fail(result, accepted.changes[written], accepted.index[written], failure);
  if (!refusal.empty()) return Fail(result, changes[result.at], result.at, refusal);
  return result;
}

}  // namespace edit

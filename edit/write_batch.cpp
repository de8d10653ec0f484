#include "edit/write_batch.h"

#include <string>

#include "disklayout/sector_layout.h"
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

void Tell(const SectorChange& change, WriteOutcome outcome) {
  if (!WriteState.Observer) return;
  WriteReport report;
  report.diskMode = sectors::DiskMode;
  report.driveNumber = sectors::DriveNumber;
  report.sector = change.sector;
  report.position = PositionOf(change);
  report.bytes = change.after.data();
  report.count = change.count;
  report.unattended = true;
  report.outcome = outcome;
  WriteState.Observer(report);
}

size_t Fail(const SectorChange& change, const std::string& cause) {
  Tell(change, WriteOutcome::Failed);
  ReportWriteFailure(change.sector, cause);
  return 0;
}

}  // namespace

size_t WriteSectorBatch(const std::vector<SectorChange>& changes) {
  if (changes.empty()) return 0;
  if (RefuseReadOnlyTarget()) {
    Tell(changes.front(), WriteOutcome::Failed);
    return 0;
  }
  if (!sectors::TargetStillNamed()) return Fail(changes.front(), ReplacedCause);
  int64_t size = 0;
  if (!sectors::DiskMode && platform::DosFileSize(sectors::TargetFile, size) != platform::dos::Ok)
    return Fail(changes.front(), platform::WriteFaultText(platform::WriteFault::DeviceError));
  // The changes before the first one that cannot be placed are written.
  size_t usable = 0;
  std::string failure;
  while (usable < changes.size() && (failure = PlaceRefusal(changes[usable], size)).empty())
    ++usable;
  if (usable > 0) {
    const std::string journalFailure = JournalTheWrites(changes, usable);
    if (!journalFailure.empty()) return Fail(changes.front(), journalFailure);
  }
  size_t written = 0;
  while (written < usable && (failure = WriteChange(changes[written])).empty()) ++written;
  // What the layout kept of the structures written may be stale now, flushed
  // or not.
  for (size_t k = 0; k < written; ++k) disklayout::ForgetAfterWrite(changes[k].sector);
  if (written > 0 && !sectors::DiskMode) {
    // Only the flush tells whether the bytes are on the medium: without it
    // none of them counts as written.
    platform::WriteFault fault = platform::FlushInPlace(sectors::TargetFile);
    if (fault != platform::WriteFault::None) {
      for (size_t k = 1; k < written; ++k) Tell(changes[k], WriteOutcome::Failed);
      return Fail(changes.front(), platform::WriteFaultText(fault));
    }
  }
  for (size_t k = 0; k < written; ++k) Tell(changes[k], WriteOutcome::Written);
  if (written > 0) SectorWritten = true;
  if (written < changes.size()) Fail(changes[written], failure);
  return written;
}

}  // namespace edit

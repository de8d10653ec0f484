#include "edit/write_sector.h"

#include "config/config_block.h"
#include "disklayout/sector_layout.h"
#include "edit/write_failure.h"
#include "edit/write_journal.h"
#include "edit/write_question.h"
#include "platform/dos_errors.h"
#include "platform/in_place_write.h"
#include "sectors/comparison.h"
#include "sectors/holes.h"
#include "sectors/sector_source.h"

namespace edit {

WriteSectorState WriteState;

namespace {

int64_t SectorPosition() {
  return sectors::CurrentSector * sectors::SectorSize;
}

// A file target: exactly the sector's ValidBytes, only while they still lie
// inside the file as it is now, so a file never grows and never gets a
// partial sector it did not have. The failure's cause in words, or empty.
std::string WriteFileSector() {
  const int64_t position = SectorPosition();
  const uint32_t count = sectors::ValidBytes;
  int64_t size = 0;
  if (platform::DosFileSize(sectors::TargetFile, size) != platform::dos::Ok)
    return platform::WriteFaultText(platform::WriteFault::DeviceError);
  if (count == 0 || position + count > size) return PastEndOfFileCause;
  std::string journalFailure = JournalTheWrite(position, count);
  if (!journalFailure.empty()) return journalFailure;
  platform::WriteFault fault =
      platform::WriteInPlace(sectors::TargetFile, position, sectors::SectorBuffer.data(), count);
  return fault == platform::WriteFault::None ? "" : platform::WriteFaultText(fault);
}

// A drive: the whole sector by its logical number; the platform flushes it.
std::string WriteDiskSector() {
  std::string journalFailure = JournalTheWrite(SectorPosition(), sectors::SectorSize);
  if (!journalFailure.empty()) return journalFailure;
  sectors::DiskError = sectors::AbsoluteWrite(sectors::SectorBuffer.data(), sectors::DriveNumber, 1,
                                              sectors::CurrentSector);
  return sectors::DiskError == 0 ? "" : DiskWriteCause(sectors::DiskError);
}

// WriteSector without its report.
WriteOutcome WriteCurrentSector(Question question) {
  if (RefuseReadOnlyTarget()) return WriteOutcome::Failed;
  // An empty target has no sector 0 to write (LastSector -1).
  if (sectors::CurrentSector < 0 || sectors::CurrentSector > sectors::LastSector) {
    ReportWriteFailure(sectors::CurrentSector, PastEndOfFileCause);
    return WriteOutcome::Failed;
  }
  if (question == Question::Ask && !ConfirmSectorWrite(sectors::CurrentSector))
    return WriteOutcome::Declined;
  std::string failure = sectors::DiskMode ? WriteDiskSector() : WriteFileSector();
  if (!failure.empty()) {
    ReportWriteFailure(sectors::CurrentSector, failure);
    return WriteOutcome::Failed;
  }
  SectorWritten = true;
  sectors::NoteSectorWritten();
  // What the layout knows of the structure written may be stale now.
  disklayout::ForgetAfterWrite(sectors::CurrentSector);
  return WriteOutcome::Written;
}

}  // namespace

bool RefuseReadOnlyTarget() {
  if (sectors::ComparisonShown()) {
    ShowFailure("The comparison target is read-only: Ctrl-W shows the target");
    return true;
  }
  if (!sectors::ReadOnlyTargets) return false;
  ShowFailure("Opened read-only (/R): nothing is written!");
  return true;
}

WriteOutcome WriteSector() {
  return WriteSector(config::ConfirmWrites ? Question::Ask : Question::DoNotAsk);
}

WriteOutcome WriteSector(Question question) {
  WriteReport report;
  report.diskMode = sectors::DiskMode;
  report.driveNumber = sectors::DriveNumber;
  report.sector = sectors::CurrentSector;
  report.position = SectorPosition();
  report.bytes = sectors::SectorBuffer.data();
  report.count = sectors::DiskMode ? sectors::SectorSize : sectors::ValidBytes;
  report.confirmationDue = question == Question::Ask;
  report.outcome = WriteCurrentSector(question);
  // A write may fill a hole: the map of the file's holes is walked anew.
  if (report.outcome != WriteOutcome::Declined) sectors::ForgetExtents();
  if (WriteState.Observer) WriteState.Observer(report);
  return report.outcome;
}

void ResetWriteSector() {
  WriteState = {};
}

}  // namespace edit

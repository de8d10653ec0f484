#include "edit/write_sector.h"

#include <vector>

#include "config/config_block.h"
#include "disklayout/sector_layout.h"
#include "edit/changed_on_disk.h"
#include "edit/write_failure.h"
#include "edit/write_journal.h"
#include "edit/write_question.h"
#include "platform/dos_errors.h"
#include "platform/in_place_write.h"
#include "sectors/comparison.h"
#include "sectors/holes.h"
#include "sectors/sector_source.h"
#include "view/current_sector.h"

namespace edit {

WriteSectorState WriteState;

namespace {

int64_t SectorPosition() {
  return sectors::CurrentSector * sectors::SectorSize;
}

// Where the sector lies in a file target and how many bytes of it belong
// there: exactly the sector's ValidBytes, only while they still lie inside
// the file as it is now, so a file never grows and never gets a partial
// sector it did not have. A drive: the whole sector. The failure's cause in
// words, or empty.
std::string PlaceOfTheWrite(uint32_t& count) {
  if (sectors::DiskMode) {
    count = sectors::SectorSize;
    return "";
  }
  count = sectors::ValidBytes;
  int64_t size = 0;
  if (platform::DosFileSize(sectors::TargetFile, size) != platform::dos::Ok)
    return platform::WriteFaultText(platform::WriteFault::DeviceError);
  if (count == 0 || SectorPosition() + count > size) return PastEndOfFileCause;
  return "";
}

// The journalled write itself; the failure's cause, or empty.
std::string PutSectorBack(uint32_t count) {
  if (sectors::DiskMode) {
    sectors::DiskError = sectors::AbsoluteWrite(sectors::SectorBuffer.data(), sectors::DriveNumber,
                                                1, sectors::CurrentSector);
    return sectors::DiskError == 0 ? "" : DiskWriteCause(sectors::DiskError);
  }
  platform::WriteFault fault = platform::WriteInPlace(sectors::TargetFile, SectorPosition(),
                                                      sectors::SectorBuffer.data(), count);
  return fault == platform::WriteFault::None ? "" : platform::WriteFaultText(fault);
}

WriteOutcome Fail(const std::string& cause) {
  ReportWriteFailure(sectors::CurrentSector, cause);
  return WriteOutcome::Failed;
}

// WriteSector without its report.
WriteOutcome WriteCurrentSector(Question question) {
  if (RefuseReadOnlyTarget()) return WriteOutcome::Failed;
  // An empty target has no sector 0 to write (LastSector -1).
  if (sectors::CurrentSector < 0 || sectors::CurrentSector > sectors::LastSector)
    return Fail(PastEndOfFileCause);
  if (question == Question::Ask && !ConfirmSectorWrite(sectors::CurrentSector))
    return WriteOutcome::Declined;
  // A file replaced by rename (an editor's save, sed -i, rsync) is still
  // open under its old inode: a write there would vanish with the descriptor.
  std::string failure = TargetNameRefusal();
  if (!failure.empty()) return Fail(failure);
  uint32_t count = 0;
  failure = PlaceOfTheWrite(count);
  if (!failure.empty()) return Fail(failure);
  std::vector<uint8_t> present;
  switch (CheckPresentBytes(sectors::CurrentSector, count, sectors::SectorAsRead, present,
                            ChangedWork::Edit)) {
    case PresentBytes::Unchanged:
      break;
    case PresentBytes::WriteOver:
      WriteState.OverOthers = true;
      break;
    case PresentBytes::Discard:
      view::ReadCurrentSector();
      return WriteOutcome::Discarded;
    case PresentBytes::KeepEditing:
      return WriteOutcome::Declined;
    case PresentBytes::Unreadable:
      return Fail(ReadCause);
  }
  failure = JournalTheWrite(SectorPosition(), present);
  if (!failure.empty()) return Fail(failure);
  failure = PutSectorBack(count);
  if (!failure.empty()) {
    JournalTheFailure();
    return Fail(failure);
  }
  sectors::RememberSectorAsRead();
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
  WriteState.OverOthers = false;
  report.outcome = WriteCurrentSector(question);
  report.overOthers = WriteState.OverOthers;
  // A write may fill a hole: the map of the file's holes is walked anew.
  if (report.outcome != WriteOutcome::Declined) sectors::ForgetExtents();
  if (WriteState.Observer) WriteState.Observer(report);
  return report.outcome;
}

void ResetWriteSector() {
  WriteState = {};
}

}  // namespace edit

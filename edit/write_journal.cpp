#include "edit/write_journal.h"

#include <vector>

#include "edit/write_failure.h"
#include "journal/journal_writer.h"
#include "platform/drives.h"
#include "platform/state_files.h"
#include "sectors/sector_source.h"

namespace edit {
namespace {

std::string JournalCause(const std::string& why) {
  return "Journal failed (" + why + ")";
}

// Which target is written: from its own descriptor, so the record names
// the file that is really written, whatever name it was opened by.
std::string DescribeTarget(journal::WriteRecord& record) {
  bool tooLong = false;
  if (sectors::DiskMode) {
    record.kind = journal::TargetKind::Drive;
    if (platform::DriveFileSignature(sectors::DriveNumber, record.signature, record.path, &tooLong))
      return "";
  } else {
    record.kind = journal::TargetKind::File;
    record.path = platform::PathOfHandle(sectors::TargetFile, &tooLong);
    if (!record.path.empty() && platform::SignatureOfHandle(sectors::TargetFile, record.signature))
      return "";
  }
  // --undo finds a target by its absolute name: one it cannot name cannot
  // be taken back.
  return tooLong ? "the name is too long to be recorded" : "the target cannot be named";
}

// The journal is what takes the writes back: a sector written into it
// (opened as a target, say from the file selector) would make it unreadable
// and every write of the run lost to --undo.
bool IsThisRunsJournal(const platform::FileSignature& target) {
  platform::FileSignature journal;
  return journal::Journal.File != platform::NoFile &&
         platform::SignatureOfHandle(journal::Journal.File, journal) &&
         journal.device == target.device && journal.inode == target.inode;
}

}  // namespace

std::string JournalTheWrite(int64_t position, const std::vector<uint8_t>& before) {
  if (!journal::Journal.Chosen) journal::ChooseJournalDirectory();
  if (journal::Journal.Off) return "";
  journal::WriteRecord record;
  record.sector = sectors::CurrentSector;
  record.offset = position;
  record.before = before;
  record.after.assign(sectors::SectorBuffer.begin(), sectors::SectorBuffer.begin() + before.size());
  const std::string unnamed = DescribeTarget(record);
  if (!unnamed.empty()) return JournalCause(unnamed);
  if (IsThisRunsJournal(record.signature)) return "The file is this run's write journal";
  platform::WriteFault fault = journal::RecordWrite(record);
  if (fault == platform::WriteFault::None) return "";
  return JournalCause(platform::WriteFaultText(fault));
}

void JournalTheFailure() {
  if (!journal::Journal.Off) journal::RecordFailure();
}

std::string JournalTheWrites(const std::vector<SectorChange>& changes, size_t count) {
  if (!journal::Journal.Chosen) journal::ChooseJournalDirectory();
  if (journal::Journal.Off) return "";
  journal::WriteRecord target;
  const std::string unnamed = DescribeTarget(target);
  if (!unnamed.empty()) return JournalCause(unnamed);
  if (IsThisRunsJournal(target.signature)) return "The file is this run's write journal";
  std::vector<journal::WriteRecord> records;
  records.reserve(count);
  for (size_t k = 0; k < count && k < changes.size(); ++k) {
    const SectorChange& change = changes[k];
    journal::WriteRecord& record = records.emplace_back(target);
    record.sector = change.sector;
    record.offset = change.sector * sectors::SectorSize;
    record.before.assign(change.before.begin(), change.before.begin() + change.count);
    record.after.assign(change.after.begin(), change.after.begin() + change.count);
  }
  platform::WriteFault fault = journal::RecordWrites(std::move(records));
  if (fault == platform::WriteFault::None) return "";
  return JournalCause(platform::WriteFaultText(fault));
}

}  // namespace edit

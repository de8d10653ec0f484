#include "edit/write_journal.h"

#include <vector>

#include "edit/write_failure.h"
#include "journal/journal_writer.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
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
bool DescribeTarget(journal::WriteRecord& record) {
  if (sectors::DiskMode) {
    record.kind = journal::TargetKind::Drive;
    return platform::DriveFileSignature(sectors::DriveNumber, record.signature, record.path);
  }
  record.kind = journal::TargetKind::File;
  record.path = platform::PathOfHandle(sectors::TargetFile);
  return !record.path.empty() && platform::SignatureOfHandle(sectors::TargetFile, record.signature);
}

// Where the target is and what it holds, read from the target itself. A
// sector of the bad-sector set has no bytes to read: its record holds the
// zeros a read of it leaves, which is all a take-back can give back.
bool ReadTargetNow(int64_t position, uint32_t count, journal::WriteRecord& record) {
  record.before.assign(count, 0);
  const bool unreadable = sectors::SectorKnownBad(sectors::CurrentSector);
  if (sectors::DiskMode) {
    std::vector<uint8_t> sector(sectors::SectorSize);
    if (!unreadable &&
        sectors::AbsoluteRead(sector.data(), sectors::DriveNumber, 1, sectors::CurrentSector) != 0)
      return false;
    record.before.assign(sector.begin(), sector.begin() + count);
    return DescribeTarget(record);
  }
  // Read as the sector source reads (direct from a device), so that a bad
  // neighbour in the same page of the cache does not fail it.
  size_t got = 0;
  if (!unreadable && (platform::ReadTargetAt(sectors::TargetFile, position, record.before.data(),
                                             count, got) != 0 ||
                      got != count))
    return false;
  return DescribeTarget(record);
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

std::string JournalTheWrite(int64_t position, uint32_t count) {
  if (!journal::Journal.Chosen) journal::ChooseJournalDirectory();
  if (journal::Journal.Off) return "";
  journal::WriteRecord record;
  record.sector = sectors::CurrentSector;
  record.offset = position;
  record.after.assign(sectors::SectorBuffer.begin(), sectors::SectorBuffer.begin() + count);
  if (!ReadTargetNow(position, count, record)) return JournalCause("Disk read error");
  if (IsThisRunsJournal(record.signature)) return "The file is this run's write journal";
  platform::WriteFault fault = journal::RecordWrite(record);
  if (fault == platform::WriteFault::None) return "";
  return JournalCause(platform::WriteFaultText(fault));
}

std::string JournalTheWrites(const std::vector<SectorChange>& changes, size_t count) {
  if (!journal::Journal.Chosen) journal::ChooseJournalDirectory();
  if (journal::Journal.Off) return "";
  journal::WriteRecord target;
  if (!DescribeTarget(target)) return JournalCause("Disk read error");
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

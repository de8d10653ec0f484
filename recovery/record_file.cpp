#include "recovery/record_file.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/claimed_files.h"
#include "platform/dos_errors.h"
#include "recovery/recovery_state.h"
#include "sectors/sector_source.h"

namespace recovery {

NamedFile OpenRecordFileByName(const std::string& nameAsGiven) {
  // A second pass covers a name that appears between the two tries.
  for (int pass = 0; pass < 2; ++pass) {
    platform::FileHandle handle = platform::NoFile;
    if (platform::DosOpenRegularFile(nameAsGiven, handle) == platform::dos::Ok) {
      const platform::FileIdentity identity = platform::IdentityOfHandle(handle);
      const std::optional<platform::FileRole> role = platform::ClaimedRole(identity);
      if (role == platform::FileRole::Target ||
          platform::SameFile(identity, sectors::TargetIdentity())) {
        platform::DosClose(handle);
        return {NameUse::IsTarget};
      }
      if (role == platform::FileRole::Journal) {
        platform::DosClose(handle);
        return {NameUse::IsJournal};
      }
      return {NameUse::Existing, handle};
    }
    switch (platform::DosNameKind(nameAsGiven)) {
      case platform::NameKind::Other:
        return {NameUse::NotPlainFile};
      case platform::NameKind::RegularFile:  // read-only, or not ours to write
      case platform::NameKind::Directory:
        return {NameUse::Unusable};
      case platform::NameKind::Missing:
        break;
    }
    uint16_t code = platform::DosCreateNew(nameAsGiven, handle);
    if (code == platform::dos::Ok) return {NameUse::Created, handle};
    // A dangling link, or a file that has just appeared: look again once.
    if (code != platform::dos::FileExists) break;
  }
  return {NameUse::Unusable};
}

int64_t WholeRecords(platform::FileHandle handle) {
  int64_t size = 0;
  if (platform::DosFileSize(handle, size) != platform::dos::Ok) return 0;
  return size / RecordSize;
}

bool AdvanceRecordCounter() {
  if (RecordCounter >= HighestRecord) return false;
  ++RecordCounter;
  return true;
}

namespace {

// WriteRecords without its reports.
int32_t WriteRecordsNow(int64_t record, const uint8_t* bytes, int32_t count) {
  if (RecoveryFile == platform::NoFile || record < 0 || count <= 0 ||
      record > HighestRecord - count + 1)
    return 0;
  int64_t sizeBefore = 0;
  if (platform::DosFileSize(RecoveryFile, sizeBefore) != platform::dos::Ok) return 0;
  // A record written into a file another program removed or replaced is
  // lost with the descriptor; one cut or written since is not ours to
  // write into blindly.
  if ((!Recovery.RecoveryPath.empty() &&
       !platform::NameStillNames(Recovery.RecoveryPath, RecoveryFile)) ||
      sizeBefore != Recovery.RecoverySize) {
    Recovery.ChangedByOthers = true;
    return 0;
  }
  const int64_t offset = RecordOrigin + record * RecordSize;
  const auto length = static_cast<uint32_t>(count) * RecordSize;
  // What the records cover of the file as it is: an appended record starts
  // at the last whole one, over a partial record's bytes, and overwritten
  // ones lie inside. A write cut short puts them back.
  std::vector<uint8_t> old;
  if (offset < sizeBefore) {
    const auto covered = static_cast<uint32_t>(std::min<int64_t>(length, sizeBefore - offset));
    old.resize(covered);
    uint32_t got = 0;
    platform::DosReadAt(RecoveryFile, offset, old.data(), covered, got);
    if (got != covered) return 0;  // they could not be kept: nothing is written
  }
  uint32_t written = 0;
  if (platform::DosSeek(RecoveryFile, offset) == platform::dos::Ok &&
      platform::DosWrite(RecoveryFile, bytes, length, written) == platform::dos::Ok &&
      written == length) {
    Recovery.RecoverySize = std::max(sizeBefore, offset + length);
    return count;
  }
  if (platform::DosSeek(RecoveryFile, offset) != platform::dos::Ok) written = 0;
  // The whole records before the failure stay; the one it cut goes back to
  // what it covered, and the file to its old end or the end of those records.
  const int32_t whole = static_cast<int32_t>(written / RecordSize);
  const uint32_t kept = static_cast<uint32_t>(whole) * RecordSize;
  uint32_t putBack = 0;
  if (old.size() > kept && platform::DosSeek(RecoveryFile, offset + kept) == platform::dos::Ok)
    platform::DosWrite(RecoveryFile, old.data() + kept, static_cast<uint32_t>(old.size() - kept),
                       putBack);
  const int64_t end = std::max(sizeBefore, offset + kept);
  int64_t sizeNow = 0;
  if (platform::DosFileSize(RecoveryFile, sizeNow) == platform::dos::Ok && sizeNow > end)
    platform::DosTruncate(RecoveryFile, end);
  platform::DosFileSize(RecoveryFile, Recovery.RecoverySize);
  return whole;
}

}  // namespace

int32_t WriteRecords(int64_t record, const uint8_t* bytes, int32_t count) {
  const int32_t whole = WriteRecordsNow(record, bytes, count);
  if (Recovery.Observer) {
    // Each record as it ended: the whole ones written, the first other one
    // failed, and none reported past it (never attempted).
    for (int32_t k = 0; k < count && k <= whole; ++k)
      Recovery.Observer({RecoveryFile, record + k,
                         RecordOrigin + static_cast<int64_t>(record + k) * RecordSize,
                         bytes + static_cast<size_t>(k) * RecordSize, k < whole});
  }
  return whole;
}

bool WriteRecord(int64_t record, const uint8_t* bytes) {
  return WriteRecords(record, bytes, 1) == 1;
}

bool FlushRecords() {
  return RecoveryFile != platform::NoFile && platform::DosFlush(RecoveryFile) == platform::dos::Ok;
}

}  // namespace recovery

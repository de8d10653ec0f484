#include "recovery/record_file.h"

#include <algorithm>
#include <array>
#include <limits>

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
  if (RecordCounter == std::numeric_limits<int32_t>::max()) return false;
  ++RecordCounter;
  return true;
}

namespace {

// WriteRecord without its report.
bool WriteRecordNow(int32_t record, const uint8_t* bytes) {
  if (RecoveryFile == platform::NoFile || record < 0) return false;
  int64_t sizeBefore = 0;
  if (platform::DosFileSize(RecoveryFile, sizeBefore) != platform::dos::Ok) return false;
  // A record written into a file another program removed or replaced is
  // lost with the descriptor; one cut or written since is not ours to
  // write into blindly.
  if ((!Recovery.RecoveryPath.empty() &&
       !platform::NameStillNames(Recovery.RecoveryPath, RecoveryFile)) ||
      sizeBefore != Recovery.RecoverySize) {
    Recovery.ChangedByOthers = true;
    return false;
  }
  const int64_t offset = RecordOrigin + static_cast<int64_t>(record) * RecordSize;
  // What the record covers of the file as it is: an appended record starts
  // at the last whole one, over a partial record's bytes, and an
  // overwritten one lies inside. A write cut short puts them back.
  std::array<uint8_t, RecordSize> old{};
  uint32_t oldCount = 0;
  if (offset < sizeBefore) {
    const auto covered = static_cast<uint32_t>(std::min<int64_t>(RecordSize, sizeBefore - offset));
    platform::DosReadAt(RecoveryFile, offset, old.data(), covered, oldCount);
    if (oldCount != covered) return false;  // they could not be kept: nothing is written
  }
  uint32_t written = 0;
  if (platform::DosSeek(RecoveryFile, offset) == platform::dos::Ok &&
      platform::DosWrite(RecoveryFile, bytes, RecordSize, written) == platform::dos::Ok &&
      written == RecordSize) {
    Recovery.RecoverySize = std::max(sizeBefore, offset + RecordSize);
    return true;
  }
  if (oldCount > 0 && platform::DosSeek(RecoveryFile, offset) == platform::dos::Ok)
    platform::DosWrite(RecoveryFile, old.data(), oldCount, written);
  int64_t sizeNow = 0;
  if (platform::DosFileSize(RecoveryFile, sizeNow) == platform::dos::Ok && sizeNow > sizeBefore)
    platform::DosTruncate(RecoveryFile, sizeBefore);
  return false;
}

}  // namespace

bool WriteRecord(int32_t record, const uint8_t* bytes) {
  const bool written = WriteRecordNow(record, bytes);
  if (Recovery.Observer) Recovery.Observer({RecoveryFile, record, bytes, written});
  return written;
}

bool FlushRecords() {
  return RecoveryFile != platform::NoFile && platform::DosFlush(RecoveryFile) == platform::dos::Ok;
}

}  // namespace recovery

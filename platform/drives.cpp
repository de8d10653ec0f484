/*
 * Turns a drive number and a sector number into a transfer on a block device or image file,
 * keeping one open descriptor per letter in a shared table. The functions that need the medium get
 * it from OpenDrive, which reads the letter's setting again on each call, so a changed path closes
 * the old descriptor before the new file is opened. The single-sector calls fold errno values into
 * 16-bit disk error words. The read-only flag is consulted when a drive is opened, which is why
 * changing it empties the table first.
 */
#include "platform/drives.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "platform/posix_io.h"
#include "platform/read_only_twin.h"
#include "platform/system.h"
#include "platform/target_reads.h"

namespace platform {
namespace {

constexpr int DriveCount = 26;

struct Drive {
  std::string path;      // the mapping the descriptor was opened from
  WatchedName absolute;  // the name it was reached by, made absolute
  int fd = -1;
  bool readOnly = false;
};

std::array<Drive, DriveCount> drives;
bool drivesReadOnly = false;

// The range check here also guards the table index in OpenDrive and DriveIdentity, which index
// only after a mapping was found. Drive 2 reads DEXLON_DRIVE_C, and a setting that is present but
// empty counts as unmapped.
std::optional<std::string> DriveMapping(int drive) {
  if (drive < 0 || drive >= DriveCount) return std::nullopt;
  std::string name = "DEXLON_DRIVE_";
  name += static_cast<char>('A' + drive);
  std::optional<std::string> path = GetEnvironment(name);
  if (path && path->empty()) return std::nullopt;
  return path;
}

void CloseDrive(Drive& drive) {
  if (drive.fd >= 0) {
    // Direct reads are ended while the number still belongs to this file; after close the kernel
    // may give the same number to the next open.
    CloseDirectReads(drive.fd);
    close(drive.fd);
  }
  drive = Drive{};
}

// Opens the drive's device or image when it is first used (again, after a
// failure: the medium may have arrived), read-write when that is allowed,
// else read-only. Only images and block devices: anything else could hang.
Drive* OpenDrive(int drive) {
  std::optional<std::string> path = DriveMapping(drive);
  if (!path) return nullptr;
  Drive& entry = drives[static_cast<size_t>(drive)];
  // Only the path text is compared, so an image replaced under the same name stays on its old
  // descriptor; DriveStillNamed is the call that asks about that.
  if (entry.fd >= 0 && entry.path == *path) return &entry;
  CloseDrive(entry);
  struct stat status;
  if (stat(path->c_str(), &status) != 0 || !IsFileOrBlockDevice(status.st_mode)) return nullptr;
  bool writable = !drivesReadOnly && WritePermitted(*path, status);
  int error = 0;
  int fd = writable ? OpenSectorFile(*path, O_RDWR, error) : -1;
  // Another kind of file in its place is never opened a second way.
  if (fd < 0 && error != ENXIO) {
    writable = false;
    fd = OpenSectorFile(*path, O_RDONLY, error);
  }
  if (fd < 0) return nullptr;
  entry.path = *path;
  entry.absolute = WatchName(fd, *path);
  entry.fd = fd;
  entry.readOnly = !writable;
  OpenDirectReads(fd);
  return &entry;
}

uint16_t DiskErrorFromErrno(int error) {
  if (ReadFaultFromErrno(error) == ReadFault::Unreadable) return diskerror::DataError;
  switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
      return diskerror::WriteProtected;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return diskerror::NotReady;
    default:
      return diskerror::GeneralFailure;
  }
}

// Where a sector starts; false for a number no file offset holds.
bool SectorOffset(int64_t sector, off_t& offset) {
  // The limit leaves room for the sector's end as well as its start, so offset + SectorSize in
  // AbsoluteDiskWrite cannot overflow. With a 64-bit off_t the last number accepted is 2^54 - 2,
  // whose end is 2^63 - 512.
  if (sector < 0 || sector > std::numeric_limits<off_t>::max() / SectorSize - 1) return false;
  offset = static_cast<off_t>(sector) * SectorSize;
  return true;
}

}  // namespace

ReadFault ReadFaultOfDiskError(uint16_t error) {
  switch (error) {
    case 0:
      return ReadFault::None;
    case diskerror::DataError:
      return ReadFault::Unreadable;
    case diskerror::NotReady:
    case diskerror::UnknownUnit:
      return ReadFault::DriveGone;
    default:
      return ReadFault::Other;
  }
}

bool DriveReadsDirect(int drive) {
  Drive* entry = OpenDrive(drive);
  return entry && ReadsDirect(entry->fd);
}

int DriveLogicalBlockSize(int drive) {
  Drive* entry = OpenDrive(drive);
  return entry ? LogicalBlockSize(entry->fd) : SectorSize;
}

bool DriveKnown(int drive) {
  return DriveMapping(drive).has_value();
}

uint16_t AbsoluteDiskRead(int drive, int64_t sector, uint8_t* buffer) {
  if (!DriveKnown(drive)) return diskerror::UnknownUnit;
  Drive* entry = OpenDrive(drive);
  if (!entry) return diskerror::NotReady;
  off_t offset = 0;
  if (!SectorOffset(sector, offset)) return diskerror::SectorNotFound;
  size_t got = 0;
  int error = ReadTargetAt(entry->fd, offset, buffer, SectorSize, got);
  if (error != 0) return DiskErrorFromErrno(error);
  // In an image of 1000 bytes, sector 1 yields 488 bytes without an error, and such a partial
  // sector counts as not found.
  return got == SectorSize ? 0 : diskerror::SectorNotFound;
}

int64_t AbsoluteDiskReadRun(int drive, int64_t sector, int64_t count, uint8_t* buffer) {
  if (!DriveKnown(drive) || count <= 0) return 0;
  Drive* entry = OpenDrive(drive);
  if (!entry) return 0;
  off_t offset = 0;
  if (!SectorOffset(sector, offset)) return 0;
  size_t got = 0;
  // The returned error is not used: got alone decides, and 1300 bytes make two whole sectors.
  ReadTargetAt(entry->fd, offset, buffer, static_cast<size_t>(count) * SectorSize, got);
  return static_cast<int64_t>(got / SectorSize);
}

uint16_t AbsoluteDiskWrite(int drive, int64_t sector, const uint8_t* buffer) {
  if (!DriveKnown(drive)) return diskerror::UnknownUnit;
  Drive* entry = OpenDrive(drive);
  if (!entry) return diskerror::NotReady;
  if (entry->readOnly) return diskerror::WriteProtected;
  // A sector past the end would grow an image: it does not exist.
  off_t size = OpenFileSize(entry->fd);
  if (size < 0) return DiskErrorFromErrno(errno);
  off_t offset = 0;
  // SectorOffset must come first, since it sets the offset the second test uses. In a 1000-byte
  // image sector 1 would end at 1024 and is refused.
  if (!SectorOffset(sector, offset) || offset + SectorSize > size) return diskerror::SectorNotFound;
  int error = PlannedWriteFault(offset, SectorSize);
  if (error == 0) error = WriteFullyOrPutBack(entry->fd, buffer, SectorSize, offset);
  if (error != 0) return DiskErrorFromErrno(error);
  // The sector must be on the medium before the write is reported done.
  if (fdatasync(entry->fd) != 0 && errno != EINVAL) return DiskErrorFromErrno(errno);
  return 0;
}

uint64_t DriveSectorCount(int drive) {
  Drive* entry = OpenDrive(drive);
  if (!entry) return 0;
  off_t size = OpenFileSize(entry->fd);
  return size < 0 ? 0 : static_cast<uint64_t>(size) / SectorSize;
}

bool DriveFileSignature(int drive, FileSignature& signature, std::string& path, bool* tooLong) {
  if (tooLong) *tooLong = false;
  Drive* entry = OpenDrive(drive);
  if (!entry || !SignatureOfHandle(entry->fd, signature)) return false;
  path = PathOfHandle(entry->fd, tooLong);
  return !path.empty();
}

// An open descriptor answers only while the setting still holds the path it was opened from;
// otherwise the file is looked up by name, without going through OpenDrive.
FileIdentity DriveIdentity(int drive) {
  std::optional<std::string> path = DriveMapping(drive);
  if (!path) return {};
  const Drive& entry = drives[static_cast<size_t>(drive)];
  if (entry.fd >= 0 && entry.path == *path) return IdentityOfHandle(entry.fd);
  return IdentityOfName(*path);
}

// Judges the open descriptor against the name recorded at opening and does not look at the
// setting, so the range check is made here and not by DriveMapping.
NameCheck DriveStillNamed(int drive) {
  if (drive < 0 || drive >= DriveCount) return NameCheck::Unknown;
  const Drive& entry = drives[static_cast<size_t>(drive)];
  if (entry.fd < 0) return NameCheck::Names;
  return CheckName(entry.absolute, entry.fd);
}

FileHandle DriveReadOnlyTwin(int drive) {
  Drive* entry = OpenDrive(drive);
  return entry ? OpenReadOnlyTwin(entry->fd) : NoFile;
}

void CloseDrives() {
  for (Drive& drive : drives) CloseDrive(drive);
}

void SetDrivesReadOnly(bool readOnly) {
  if (readOnly == drivesReadOnly) return;
  CloseDrives();
  drivesReadOnly = readOnly;
}

}  // namespace platform

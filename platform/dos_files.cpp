#include "platform/dos_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/posix_io.h"
#include "platform/target_reads.h"

namespace platform {
namespace {

// Opens `path` without ever blocking (a FIFO, a device), then lets the
// transfers block as usual.
uint16_t OpenPath(const std::string& path, int flags, bool writing, FileHandle& handle) {
  IgnoreWriteKillingSignals();
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return DosCodeFromErrno(errno, writing);
  ClearNonBlocking(fd);
  handle = fd;
  return dos::Ok;
}

}  // namespace

uint16_t DosOpen(const std::string& name, AccessMode mode, FileHandle& handle) {
  handle = NoFile;
  int flags;
  switch (mode) {
    case AccessMode::Read:
      flags = O_RDONLY;
      break;
    case AccessMode::Write:
      flags = O_WRONLY;
      break;
    case AccessMode::ReadWrite:
      flags = O_RDWR;
      break;
    default:
      return dos::InvalidAccessCode;
  }
  ResolvedName resolved = ResolveName(name);
  if (resolved.code != dos::Ok) return resolved.code;
  struct stat status;
  if (stat(resolved.path.c_str(), &status) != 0) return DosCodeFromErrno(errno);
  if (S_ISDIR(status.st_mode)) return dos::AccessDenied;
  bool writing = mode != AccessMode::Read;
  if (writing && !WritePermitted(resolved.path, status)) return dos::AccessDenied;
  return OpenPath(resolved.path, flags, writing, handle);
}

uint16_t DosOpenTarget(const std::string& name, FileHandle& handle, AccessMode mode) {
  handle = NoFile;
  ResolvedName resolved = ResolveName(name);
  if (resolved.code != dos::Ok) return resolved.code;
  // Decided from the name first, so that a FIFO, a terminal or a tape is
  // never even opened (opening some devices has effects of its own).
  struct stat status;
  if (stat(resolved.path.c_str(), &status) != 0) return DosCodeFromErrno(errno);
  // It exists: a directory or a character device is told apart from a
  // missing name.
  if (!IsFileOrBlockDevice(status.st_mode)) return dos::InvalidFormat;
  const bool writing = mode != AccessMode::Read;
  if (writing && !WritePermitted(resolved.path, status)) return dos::AccessDenied;
  int error = 0;
  int fd = OpenSectorFile(resolved.path, writing ? O_RDWR : O_RDONLY, error);
  // The name may have been replaced by another kind of file since the check.
  if (fd < 0) return error == ENXIO ? dos::InvalidFormat : DosCodeFromErrno(error, writing);
  handle = fd;
  OpenDirectReads(fd);
  return dos::Ok;
}

uint16_t DosCreate(const std::string& name, FileHandle& handle) {
  handle = NoFile;
  ResolvedName resolved = ResolveName(name);
  if (resolved.code == dos::PathNotFound) return resolved.code;
  struct stat status;
  if (stat(resolved.path.c_str(), &status) == 0) {
    // Truncating a read-only file would lose it; root may not either.
    if (S_ISDIR(status.st_mode) || !WritePermitted(resolved.path, status)) return dos::AccessDenied;
  }
  return OpenPath(resolved.path, O_RDWR | O_CREAT | O_TRUNC, true, handle);
}

NameKind DosNameKind(const std::string& name) {
  ResolvedName resolved = ResolveName(name);
  struct stat status;
  if (resolved.code != dos::Ok || stat(resolved.path.c_str(), &status) != 0)
    return NameKind::Missing;
  if (S_ISREG(status.st_mode)) return NameKind::RegularFile;
  if (S_ISDIR(status.st_mode)) return NameKind::Directory;
  return NameKind::Other;
}

uint16_t DosOpenRegularFile(const std::string& name, FileHandle& handle) {
  handle = NoFile;
  ResolvedName resolved = ResolveName(name);
  if (resolved.code != dos::Ok) return resolved.code;
  struct stat status;
  if (stat(resolved.path.c_str(), &status) != 0) return DosCodeFromErrno(errno);
  // Decided from the name first, so that a FIFO or a device is never even
  // opened; then again on the descriptor, in case the name was swapped.
  if (!S_ISREG(status.st_mode) || !WritePermitted(resolved.path, status)) return dos::AccessDenied;
  IgnoreWriteKillingSignals();
  int fd = open(resolved.path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return DosCodeFromErrno(errno, true);
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return dos::AccessDenied;
  }
  ClearNonBlocking(fd);
  handle = fd;
  return dos::Ok;
}

uint16_t DosCreateNew(const std::string& name, FileHandle& handle) {
  handle = NoFile;
  ResolvedName resolved = ResolveName(name);
  if (resolved.code == dos::PathNotFound) return resolved.code;
  // O_EXCL: nothing of that name is replaced, and a link is never followed.
  return OpenPath(resolved.path, O_RDWR | O_CREAT | O_EXCL, true, handle);
}

uint16_t DosTruncate(FileHandle handle, int64_t size) {
  if (handle < 0) return dos::InvalidHandle;
  if (size < 0) return dos::NegativeSeek;
  if (ftruncate(handle, static_cast<off_t>(size)) != 0) return DosCodeFromErrno(errno, true);
  return dos::Ok;
}

uint16_t DosRead(FileHandle handle, void* buffer, uint32_t count, uint32_t& got) {
  got = 0;
  if (handle < 0) return dos::InvalidHandle;
  size_t done = 0;
  int error = ReadFully(handle, buffer, count, -1, done);
  got = static_cast<uint32_t>(done);
  if (error != 0) return DosCodeFromErrno(error, false);
  return got < count ? dos::ShortRead : dos::Ok;
}

uint16_t DosReadAt(FileHandle handle, int64_t position, void* buffer, uint32_t count,
                   uint32_t& got) {
  got = 0;
  if (handle < 0) return dos::InvalidHandle;
  if (position < 0) return dos::NegativeSeek;
  size_t done = 0;
  int error = ReadFully(handle, buffer, count, static_cast<off_t>(position), done);
  got = static_cast<uint32_t>(done);
  if (error != 0) return DosCodeFromErrno(error, false);
  return got < count ? dos::ShortRead : dos::Ok;
}

uint16_t DosWrite(FileHandle handle, const void* buffer, uint32_t count, uint32_t& written) {
  written = 0;
  if (handle < 0) return dos::InvalidHandle;
  size_t done = 0;
  int error = WriteFully(handle, buffer, count, -1, done);
  written = static_cast<uint32_t>(done);
  if (error != 0) return DosCodeFromErrno(error, true);
  return written < count ? dos::DiskWriteError : dos::Ok;
}

uint16_t DosSeek(FileHandle handle, int64_t position) {
  if (handle < 0) return dos::InvalidHandle;
  if (position < 0) return dos::NegativeSeek;
  if (lseek(handle, static_cast<off_t>(position), SEEK_SET) < 0) return DosCodeFromErrno(errno);
  return dos::Ok;
}

uint16_t DosSeekEnd(FileHandle handle, int64_t& position) {
  position = 0;
  if (handle < 0) return dos::InvalidHandle;
  off_t end = lseek(handle, 0, SEEK_END);
  if (end < 0) return DosCodeFromErrno(errno);
  position = end;
  return dos::Ok;
}

uint16_t DosFileSize(FileHandle handle, int64_t& size) {
  size = 0;
  if (handle < 0) return dos::InvalidHandle;
  off_t bytes = OpenFileSize(handle);
  if (bytes < 0) return DosCodeFromErrno(errno);
  size = bytes;
  return dos::Ok;
}

uint16_t DosFlush(FileHandle handle) {
  if (handle < 0) return dos::InvalidHandle;
  if (fdatasync(handle) == 0) return dos::Ok;
  // Pipes and character devices have nothing to flush.
  if (errno == EINVAL || errno == EROFS) return dos::Ok;
  return DosCodeFromErrno(errno, true);
}

uint16_t DosClose(FileHandle handle) {
  if (handle < 0) return dos::InvalidHandle;
  CloseDirectReads(handle);
  if (close(handle) == 0) return dos::Ok;
  // After EINTR the descriptor is gone on Linux; anything else means data
  // written earlier may not have reached the file.
  if (errno == EINTR) return dos::Ok;
  return DosCodeFromErrno(errno, true);
}

bool DosFileExists(const std::string& name) {
  ResolvedName resolved = ResolveName(name);
  if (resolved.code != dos::Ok) return false;
  struct stat status;
  return stat(resolved.path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

uint16_t DosGetCurrentDirectory(std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) {
      path = buffer.data();
      return dos::Ok;
    }
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  // ENOENT: the current directory was removed under us.
  return errno == ENOENT ? dos::PathNotFound : DosCodeFromErrno(errno);
}

uint16_t DosChangeDirectory(const std::string& path) {
  ResolvedName resolved = ResolveName(path);
  if (resolved.code != dos::Ok) return dos::PathNotFound;
  if (chdir(resolved.path.c_str()) == 0) return dos::Ok;
  if (errno == ENOENT) return dos::PathNotFound;
  return DosCodeFromErrno(errno);
}

}  // namespace platform

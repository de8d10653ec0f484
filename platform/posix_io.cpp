/*
 * Wraps the POSIX calls for transfers, opening and sizing so that callers get whole results or an
 * errno. The transfer loops go on after partial calls and interruptions, and the write that
 * restores old bytes is built from them. Both ways of opening share one helper, which checks the
 * file through its descriptor and also sets the signals to be ignored.
 */
#include "platform/posix_io.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

int ReadFully(int fd, void* buffer, size_t count, off_t offset, size_t& got) {
  got = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (got < count) {
    ssize_t n = offset < 0 ? read(fd, bytes + got, count - got)
                           : pread(fd, bytes + got, count - got, offset + static_cast<off_t>(got));
    if (n < 0) {
      // An interrupted call moved nothing, so it is repeated from the same place.
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;  // end of the data
    got += static_cast<size_t>(n);
  }
  return 0;
}

int WriteFully(int fd, const void* buffer, size_t count, off_t offset, size_t& written) {
  written = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (written < count) {
    ssize_t n = offset < 0 ? write(fd, bytes + written, count - written)
                           : pwrite(fd, bytes + written, count - written,
                                    offset + static_cast<off_t>(written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;  // nothing taken: the device is full
    written += static_cast<size_t>(n);
  }
  return 0;
}

// The offset must not be negative: reading the old bytes would otherwise move the file position
// before the write.
int WriteFullyOrPutBack(int fd, const void* buffer, size_t count, off_t offset) {
  std::vector<char> old(count);
  size_t got = 0;
  const bool kept = ReadFully(fd, old.data(), count, offset, got) == 0;
  size_t written = 0;
  int error = WriteFully(fd, buffer, count, offset, written);
  if (error != 0 && written > 0 && kept) {
    // Only what was written, and only what was there: never past the old end.
    size_t putBack = 0;
    // If 300 bytes were written where only 100 stood before, 100 are put back. The caller still
    // gets the error of the first write, whatever this one returns.
    WriteFully(fd, old.data(), std::min(written, got), offset, putBack);
  }
  return error;
}

bool WritePermitted(const std::string& path, const struct stat& status) {
  // The permission bits are tested by themselves because access() normally grants root writing
  // even when none is set.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return access(path.c_str(), W_OK) == 0;
}

bool IsFileOrBlockDevice(mode_t mode) {
  return S_ISREG(mode) || S_ISBLK(mode);
}

namespace {

// Opens without ever blocking and keeps the descriptor only when the file
// it names is of a kind `accepted` allows (checked on the descriptor).
int OpenOfKind(const std::string& path, int flags, bool (*accepted)(mode_t), int& error) {
  IgnoreWriteKillingSignals();
  // O_NOCTTY keeps a terminal opened by name from becoming the controlling terminal before its
  // kind is refused.
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat status;
  // The descriptor stays bound to the opened file, so a later change of the name cannot affect
  // this check.
  if (fstat(fd, &status) != 0 || !accepted(status.st_mode)) {
    close(fd);
    error = ENXIO;
    return -1;
  }
  ClearNonBlocking(fd);
  error = 0;
  return fd;
}

bool IsRegularFile(mode_t mode) {
  return S_ISREG(mode);
}

}  // namespace

int OpenSectorFile(const std::string& path, int flags, int& error) {
  return OpenOfKind(path, flags, IsFileOrBlockDevice, error);
}

int OpenRegularFileForReading(const std::string& path, int& error) {
  return OpenOfKind(path, O_RDONLY, IsRegularFile, error);
}

void ClearNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

void IgnoreWriteKillingSignals() {
  static bool done = false;
  if (done) return;
  // An ignored signal stays ignored across exec, so a spawned command that needs the default must
  // have it reset.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  done = true;
}

off_t OpenFileSize(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) return -1;
  if (!S_ISBLK(status.st_mode)) return status.st_size;
  // A block device's size in bytes, 64 bits whatever the device.
  uint64_t bytes = 0;
  if (ioctl(fd, BLKGETSIZE64, &bytes) == 0 &&
      bytes <= static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    return static_cast<off_t>(bytes);
  // Reached when the ioctl fails or the size does not fit off_t; the end is then found by seeking,
  // and the position is put back if it was known.
  off_t position = lseek(fd, 0, SEEK_CUR);
  off_t end = lseek(fd, 0, SEEK_END);
  if (position >= 0) lseek(fd, position, SEEK_SET);
  return end;
}

}  // namespace platform

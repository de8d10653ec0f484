/*
 * Reads and replaces whole files through raw descriptors, turning errno values into result codes.
 * A read empties the caller's text first and fills it only on success. A replacement keeps its
 * first error: later steps except the close are then skipped, and the temporary file is removed.
 */
#include "platform/text_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/posix_io.h"
#include "platform/state_files.h"

namespace platform {

TextRead ReadTextFile(const std::string& path, size_t limit, std::string& text) {
  text.clear();
  int error = 0;
  const int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) {
    if (error == ENOENT) return TextRead::Missing;
    return error == ENXIO ? TextRead::NotAFile : TextRead::Failed;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || status.st_size < 0) {
    close(fd);
    return TextRead::Failed;
  }
  if (static_cast<size_t>(status.st_size) > limit) {
    close(fd);
    return TextRead::TooLarge;
  }
  // One more byte than the limit tells a file that grew since the look.
  std::vector<char> bytes(limit + 1);
  size_t got = 0;
  error = ReadFully(fd, bytes.data(), bytes.size(), 0, got);
  close(fd);
  if (error != 0) return TextRead::Failed;
  // With a limit of 10 the buffer takes 11 bytes, and an 11th means too large.
  if (got > limit) return TextRead::TooLarge;
  text.assign(bytes.data(), got);
  return TextRead::Read;
}

WriteFault ReplaceTextFile(const std::string& path, const std::string& text) {
  IgnoreWriteKillingSignals();
  std::string temporary = path + ".dexlon-XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return WriteFaultFromErrno(errno);
  temporary = name.data();
  struct stat old;
  // A new file gets what the umask allows, as any file the user creates.
  const mode_t mask = umask(0);
  // umask can only be read by setting it, so the old value goes straight back.
  umask(mask);
  const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  size_t written = 0;
  int error = WriteFully(fd, text.data(), text.size(), 0, written);
  // mkstemp creates the file as 0600, so the mode is set here; with umask 022 a new file gets
  // 0644.
  if (error == 0 && fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return WriteFaultFromErrno(error);
  }
  const size_t slash = path.rfind('/');
  // "a/b" syncs "a", "/b" syncs "/" and a bare "b" syncs ".".
  SyncDirectory(slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash)));
  return WriteFault::None;
}

}  // namespace platform

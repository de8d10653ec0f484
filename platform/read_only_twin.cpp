#include "platform/read_only_twin.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "platform/posix_io.h"

namespace platform {

FileHandle OpenReadOnlyTwin(FileHandle handle) {
  if (handle < 0) return NoFile;
  // Opening the descriptor's own entry reaches the file it is open on, not
  // whatever the name means now.
  int error = 0;
  int fd = OpenSectorFile("/proc/self/fd/" + std::to_string(handle), O_RDONLY, error);
  return fd < 0 ? NoFile : fd;
}

FileHandle MemoryFileOf(const uint8_t* bytes, size_t count) {
  int fd = memfd_create("dexlon-probe", MFD_CLOEXEC);
  if (fd < 0) return NoFile;
  size_t written = 0;
  if (WriteFully(fd, bytes, count, 0, written) != 0) {
    close(fd);
    return NoFile;
  }
  // Readers get a read-only descriptor of it; the writable one is let go.
  FileHandle twin = OpenReadOnlyTwin(fd);
  close(fd);
  return twin;
}

int64_t SizeOfHandle(FileHandle handle) {
  if (handle < 0) return -1;
  return static_cast<int64_t>(OpenFileSize(handle));
}

}  // namespace platform

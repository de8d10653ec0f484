#include "platform/target_reads.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/posix_io.h"

namespace platform {
namespace {

constexpr int DefaultBlock = 512;
constexpr int HighestBlock = 65536;  // no device has larger logical blocks

struct DirectReads {
  int fd = -1;
  int block = DefaultBlock;
};

// By the target's own descriptor.
std::map<FileHandle, DirectReads> directReads;

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};

// The aligned buffer of direct reads, kept between reads and grown as a
// read needs it (a scan's run, plus a block at each end).
struct Bounce {
  std::unique_ptr<uint8_t, FreeDeleter> bytes;
  size_t size = 0;
};
Bounce bounce;

uint8_t* BounceOf(size_t size, size_t alignment) {
  if (bounce.size < size) {
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    bounce.bytes.reset(static_cast<uint8_t*>(std::aligned_alloc(alignment, rounded)));
    bounce.size = bounce.bytes ? rounded : 0;
  }
  return bounce.bytes.get();
}

int DeviceBlock(int fd) {
  int block = 0;
  if (ioctl(fd, BLKSSZGET, &block) != 0 || block < DefaultBlock || block > HighestBlock ||
      (block & (block - 1)) != 0)
    return DefaultBlock;
  return block;
}

// Reads whole aligned blocks; stops at the end of the device, at a failure,
// or at a short transfer that is not a whole block (the next would be
// refused as misaligned).
int ReadAligned(int fd, uint8_t* buffer, size_t count, off_t offset, size_t block, size_t& got) {
  got = 0;
  while (got < count) {
    ssize_t n = pread(fd, buffer + got, count - got, offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got % block != 0) break;
  }
  return 0;
}

int ReadDirect(const DirectReads& direct, int64_t position, uint8_t* buffer, size_t count,
               size_t& got) {
  got = 0;
  const int64_t block = direct.block;
  const int64_t start = position / block * block;
  const int64_t end = (position + static_cast<int64_t>(count) + block - 1) / block * block;
  const size_t span = static_cast<size_t>(end - start);
  uint8_t* aligned = BounceOf(span, static_cast<size_t>(std::max<int64_t>(block, 4096)));
  if (!aligned) return ENOMEM;
  size_t arrived = 0;
  const int error = ReadAligned(direct.fd, aligned, span, static_cast<off_t>(start),
                                static_cast<size_t>(block), arrived);
  const size_t lead = static_cast<size_t>(position - start);
  if (arrived > lead) {
    got = std::min(arrived - lead, count);
    std::memcpy(buffer, aligned + lead, got);
  }
  return error;
}

int ReadBuffered(FileHandle handle, int64_t position, uint8_t* buffer, size_t count, size_t& got) {
  return ReadFully(handle, buffer, count, static_cast<off_t>(position), got);
}

int ReadAsTheDeviceDoes(FileHandle handle, int64_t position, uint8_t* buffer, size_t count,
                        size_t& got) {
  auto it = directReads.find(handle);
  if (it == directReads.end()) return ReadBuffered(handle, position, buffer, count, got);
  int error = ReadDirect(it->second, position, buffer, count, got);
  // A device that takes the open but refuses the transfer (EINVAL) is read
  // buffered from then on.
  if (error == EINVAL && got == 0) {
    CloseDirectReads(handle);
    return ReadBuffered(handle, position, buffer, count, got);
  }
  return error;
}

}  // namespace

ReadFault ReadFaultFromErrno(int error) {
  switch (error) {
    case 0:
      return ReadFault::None;
    case EIO:
    case ENODATA:
    case ETIMEDOUT:
    case ENOLINK:
    case EREMOTEIO:
    case EILSEQ:
      return ReadFault::Unreadable;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
      return ReadFault::DriveGone;
    default:
      return ReadFault::Other;
  }
}

void OpenDirectReads(FileHandle handle) {
  CloseDirectReads(handle);
  struct stat status;
  if (handle < 0 || fstat(handle, &status) != 0 || !S_ISBLK(status.st_mode)) return;
  // The same device by the descriptor's own path, so a name replaced since
  // the open is never read in its place.
  const std::string self = "/proc/self/fd/" + std::to_string(handle);
  int fd = open(self.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  struct stat twin;
  if (fstat(fd, &twin) != 0 || twin.st_rdev != status.st_rdev) {
    close(fd);
    return;
  }
  ClearNonBlocking(fd);
  directReads[handle] = {fd, DeviceBlock(fd)};
}

void CloseDirectReads(FileHandle handle) {
  auto it = directReads.find(handle);
  if (it == directReads.end()) return;
  close(it->second.fd);
  directReads.erase(it);
}

bool ReadsDirect(FileHandle handle) {
  return directReads.count(handle) != 0;
}

int LogicalBlockSize(FileHandle handle) {
  auto it = directReads.find(handle);
  if (it != directReads.end()) return it->second.block;
  struct stat status;
  if (handle < 0 || fstat(handle, &status) != 0 || !S_ISBLK(status.st_mode)) return DefaultBlock;
  return DeviceBlock(handle);
}

int ReadTargetAt(FileHandle handle, int64_t position, uint8_t* buffer, size_t count, size_t& got) {
  got = 0;
  if (handle < 0) return EBADF;
  if (position < 0) return EINVAL;
  Host& host = CurrentHost();
  if (count > 0 && host.PlansFaults()) {
    // The read stops at the first sector the plan fails, as a device's
    // transfer does; what lies before it arrives.
    const int64_t first = position / 512;
    const int64_t last = (position + static_cast<int64_t>(count) - 1) / 512;
    for (int64_t s = first; s <= last; ++s) {
      const int error = host.PlannedReadFault(s);
      if (error == 0) continue;
      const size_t before = static_cast<size_t>(std::max<int64_t>(s * 512 - position, 0));
      if (before > 0) ReadAsTheDeviceDoes(handle, position, buffer, before, got);
      return error;
    }
  }
  return ReadAsTheDeviceDoes(handle, position, buffer, count, got);
}

int PlannedWriteFault(int64_t position, size_t count) {
  Host& host = CurrentHost();
  if (count == 0 || !host.PlansFaults()) return 0;
  for (int64_t s = position / 512; s <= (position + static_cast<int64_t>(count) - 1) / 512; ++s)
    if (int error = host.PlannedWriteFault(s)) return error;
  return 0;
}

}  // namespace platform

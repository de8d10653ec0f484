#include "platform/in_place_write.h"

#include <errno.h>
#include <unistd.h>

#include "platform/posix_io.h"

namespace platform {

WriteFault WriteFaultFromErrno(int error) {
  switch (error) {
    case 0:
      return WriteFault::None;
    case EBADF:  // a descriptor opened for reading only
    case EROFS:
    case EACCES:
    case EPERM:
      return WriteFault::WriteProtected;
    case ENOSPC:
    case EDQUOT:
      return WriteFault::DiskFull;
    case EFBIG:
      return WriteFault::FileTooLarge;
    default:
      return WriteFault::DeviceError;
  }
}

WriteFault WriteInPlace(FileHandle handle, int64_t position, const uint8_t* bytes, uint32_t count) {
  if (handle < 0 || position < 0) return WriteFault::DeviceError;
  IgnoreWriteKillingSignals();
  size_t written = 0;
  int error = WriteFully(handle, bytes, count, static_cast<off_t>(position), written);
  if (error != 0) return WriteFaultFromErrno(error);
  // A loop device over a full file system takes the pwrite and fails the
  // flush with EIO: only the flush tells whether the bytes are on the medium.
  // EINVAL: a file that cannot be synchronised at all, as the drives treat it.
  if (fdatasync(handle) != 0 && errno != EINVAL) return WriteFaultFromErrno(errno);
  return WriteFault::None;
}

}  // namespace platform

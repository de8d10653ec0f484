#include "platform/file_extents.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

ExtentAnswer Seek(FileHandle handle, int64_t from, int whence, int64_t& at) {
  if (handle == NoFile || from < 0 || !HandleIsRegularFile(handle))
    return ExtentAnswer::Unsupported;
  const off_t got = lseek(handle, static_cast<off_t>(from), whence);
  if (got >= 0) {
    at = static_cast<int64_t>(got);
    return ExtentAnswer::Found;
  }
  return errno == ENXIO ? ExtentAnswer::NoneAfter : ExtentAnswer::Unsupported;
}

}  // namespace

bool HandleIsRegularFile(FileHandle handle) {
  struct stat status;
  return handle != NoFile && fstat(handle, &status) == 0 && S_ISREG(status.st_mode);
}

// Both calls move the file position; every read of the program says where
// it reads (a positioned read, or a seek first), so that does no harm.
ExtentAnswer NextDataOffset(FileHandle handle, int64_t from, int64_t& at) {
  return Seek(handle, from, SEEK_DATA, at);
}

ExtentAnswer NextHoleOffset(FileHandle handle, int64_t from, int64_t& at) {
  return Seek(handle, from, SEEK_HOLE, at);
}

FileStamp StampOfHandle(FileHandle handle) {
  FileStamp stamp;
  struct stat status;
  if (handle == NoFile || fstat(handle, &status) != 0) return stamp;
  constexpr int64_t Billion = 1000000000;
  stamp.known = true;
  stamp.size = static_cast<int64_t>(status.st_size);
  stamp.modifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * Billion + status.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<int64_t>(status.st_ctim.tv_sec) * Billion + status.st_ctim.tv_nsec;
  return stamp;
}

}  // namespace platform

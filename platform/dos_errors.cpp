#include "platform/dos_errors.h"

#include <errno.h>

namespace platform {
namespace {

struct ErrnoMapping {
  int error;
  uint16_t reading;
  uint16_t writing;
};

// One row per errno the file services meet. A missing directory component
// comes back from the OS as ENOENT too; the name resolution tells that case
// apart (it knows which component was missing) and answers 3 itself.
constexpr ErrnoMapping ErrnoTable[] = {
    {ENOENT, dos::FileNotFound, dos::FileNotFound},
    {ENOTDIR, dos::PathNotFound, dos::PathNotFound},
    {ENAMETOOLONG, dos::PathNotFound, dos::PathNotFound},
    {ELOOP, dos::PathNotFound, dos::PathNotFound},
    {EMFILE, dos::TooManyOpenFiles, dos::TooManyOpenFiles},
    {ENFILE, dos::TooManyOpenFiles, dos::TooManyOpenFiles},
    {EACCES, dos::AccessDenied, dos::AccessDenied},
    {EPERM, dos::AccessDenied, dos::AccessDenied},
    {EROFS, dos::AccessDenied, dos::AccessDenied},
    {EISDIR, dos::AccessDenied, dos::AccessDenied},
    {ETXTBSY, dos::AccessDenied, dos::AccessDenied},
    {EBADF, dos::InvalidHandle, dos::InvalidHandle},
    {ENOMEM, dos::NotEnoughMemory, dos::NotEnoughMemory},
    {EXDEV, dos::NotSameDevice, dos::NotSameDevice},
    {ENXIO, dos::DriveNotReady, dos::DriveNotReady},
    {ENODEV, dos::DriveNotReady, dos::DriveNotReady},
    {ENOMEDIUM, dos::DriveNotReady, dos::DriveNotReady},
    {EIO, dos::ReadFault, dos::DiskWriteError},
    {ENOSPC, dos::ReadFault, dos::DiskWriteError},
    {EFBIG, dos::ReadFault, dos::DiskWriteError},
    {EPIPE, dos::ReadFault, dos::DiskWriteError},
    {EEXIST, dos::FileExists, dos::FileExists},
};

}  // namespace

uint16_t DosCodeFromErrno(int error, bool writing) {
  for (const ErrnoMapping& row : ErrnoTable) {
    if (row.error == error) return writing ? row.writing : row.reading;
  }
  return writing ? dos::DiskWriteError : dos::ReadFault;
}

}  // namespace platform

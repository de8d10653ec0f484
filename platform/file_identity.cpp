#include "platform/file_identity.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <fstream>

#include "platform/dos_names.h"
#include "platform/state_files.h"

namespace platform {
namespace {

// stat() of an absolute name of any length: one longer than the system
// takes in one call is followed a directory at a time from the root, as
// the kernel follows a name (symbolic links and ".." included).
int StatAnyLength(const std::string& path, struct stat& status) {
  if (path.size() < PATH_MAX) return stat(path.c_str(), &status);
  if (path.front() != '/') return -1;
  int directory = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t start = 1;
  size_t slash = path.find('/', start);
  while (directory >= 0 && slash != std::string::npos) {
    if (slash > start) {
      const std::string part = path.substr(start, slash - start);
      const int next = openat(directory, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      close(directory);
      directory = next;
    }
    start = slash + 1;
    slash = path.find('/', start);
  }
  if (directory < 0) return -1;
  const std::string last = path.substr(start);
  const int result = fstatat(directory, last.empty() ? "." : last.c_str(), &status, 0);
  close(directory);
  return result;
}

constexpr unsigned LoopMajor = 7;
constexpr char DeletedSuffix[] = " (deleted)";

// The backing file's name as the kernel tells it, for a loop device or a
// partition of one (the partition's directory lies inside the device's).
std::string SysfsBackingName(dev_t number) {
  const std::string base =
      "/sys/dev/block/" + std::to_string(major(number)) + ":" + std::to_string(minor(number));
  for (const char* where : {"/loop/backing_file", "/../loop/backing_file"}) {
    std::ifstream in(base + where);
    std::string name;
    if (in && std::getline(in, name) && !name.empty()) return name;
  }
  return {};
}

void AddLoopBacking(const struct stat& status, int fd, FileIdentity& identity) {
  if (fd >= 0 && major(status.st_rdev) == LoopMajor) {
    struct loop_info64 info {};
    if (ioctl(fd, LOOP_GET_STATUS64, &info) == 0) {
      identity.backingKnown = true;
      identity.backingDevice = info.lo_device;
      identity.backingInode = info.lo_inode;
      return;
    }
  }
  std::string name = SysfsBackingName(status.st_rdev);
  const size_t suffix = sizeof DeletedSuffix - 1;
  if (name.empty() ||
      (name.size() > suffix && name.compare(name.size() - suffix, suffix, DeletedSuffix) == 0))
    return;  // no loop device, or its file is gone from every name
  struct stat backing;
  if (stat(name.c_str(), &backing) != 0) return;
  identity.backingKnown = true;
  identity.backingDevice = static_cast<uint64_t>(backing.st_dev);
  identity.backingInode = static_cast<uint64_t>(backing.st_ino);
}

FileIdentity IdentityOfStatus(const struct stat& status, int fd) {
  FileIdentity identity;
  identity.known = true;
  identity.device = static_cast<uint64_t>(status.st_dev);
  identity.inode = static_cast<uint64_t>(status.st_ino);
  if (S_ISBLK(status.st_mode)) {
    identity.blockDevice = true;
    identity.deviceNumber = static_cast<uint64_t>(status.st_rdev);
    AddLoopBacking(status, fd, identity);
  }
  return identity;
}

bool SameInode(uint64_t deviceA, uint64_t inodeA, uint64_t deviceB, uint64_t inodeB) {
  return deviceA == deviceB && inodeA == inodeB;
}

}  // namespace

FileIdentity IdentityOfHandle(FileHandle handle) {
  struct stat status;
  if (handle < 0 || fstat(handle, &status) != 0) return {};
  return IdentityOfStatus(status, handle);
}

FileIdentity IdentityOfName(const std::string& path) {
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return {};
  return IdentityOfStatus(status, -1);
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (!a.known || !b.known) return false;
  if (SameInode(a.device, a.inode, b.device, b.inode)) return true;
  if (a.blockDevice && b.blockDevice && a.deviceNumber == b.deviceNumber) return true;
  if (a.backingKnown && SameInode(a.backingDevice, a.backingInode, b.device, b.inode)) return true;
  if (b.backingKnown && SameInode(b.backingDevice, b.backingInode, a.device, a.inode)) return true;
  return a.backingKnown && b.backingKnown &&
         SameInode(a.backingDevice, a.backingInode, b.backingDevice, b.backingInode);
}

bool NameStillNames(const std::string& path, FileHandle handle) {
  struct stat named, opened;
  if (path.empty() || handle < 0 || StatAnyLength(path, named) != 0 || fstat(handle, &opened) != 0)
    return false;
  if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return false;
  return !S_ISBLK(opened.st_mode) || named.st_rdev == opened.st_rdev;
}

WatchedName WatchName(FileHandle handle, const std::string& openedName) {
  WatchedName watched;
  watched.path = PathOfHandle(handle, &watched.tooLong);
  if (!watched.tooLong) return watched;
  // The kernel hands over no name longer than a page; the name just opened
  // (short, relative to a deep working directory) still leads to the file.
  const std::string absolute = AbsoluteName(ResolveName(openedName).path);
  if (!absolute.empty() && absolute.front() == '/' && NameStillNames(absolute, handle))
    watched.path = absolute;
  return watched;
}

NameCheck CheckName(const WatchedName& name, FileHandle handle) {
  if (name.path.empty()) return name.tooLong ? NameCheck::TooLong : NameCheck::Unknown;
  return NameStillNames(name.path, handle) ? NameCheck::Names : NameCheck::Replaced;
}

}  // namespace platform

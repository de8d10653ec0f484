#include "platform/file_identity.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>

namespace platform {
namespace {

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
  struct stat named, open;
  if (path.empty() || handle < 0 || stat(path.c_str(), &named) != 0 || fstat(handle, &open) != 0)
    return false;
  if (named.st_dev != open.st_dev || named.st_ino != open.st_ino) return false;
  return !S_ISBLK(open.st_mode) || named.st_rdev == open.st_rdev;
}

}  // namespace platform

// Which file an open handle or a name is, so that two names, links, handles
// or device nodes can be told to be one medium, and whether a name still
// names the file the program holds open (another program may have replaced
// it by rename, or removed it, since).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using FileHandle = int;
constexpr FileHandle NoFile = -1;

struct FileIdentity {
  bool known = false;
  uint64_t device = 0;  // of the inode (for a device node: the /dev file system's)
  uint64_t inode = 0;
  // A block device: its device number, so two nodes of one device are one.
  bool blockDevice = false;
  uint64_t deviceNumber = 0;
  // A loop device (or a partition of one): the file it shows, so that an
  // image and a loop device over it are one medium.
  bool backingKnown = false;
  uint64_t backingDevice = 0;
  uint64_t backingInode = 0;
};

FileIdentity IdentityOfHandle(FileHandle handle);
FileIdentity IdentityOfName(const std::string& path);  // following links

// True only when both are known and are one medium: the same file, two
// nodes of one block device, a loop device and its backing file (either
// way round), or two loop devices over one file.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// Whether `path` still names the open file (the same inode, and for a
// device node the same device). False when the name is gone, names another
// file now, or cannot be looked at. A name longer than the system takes in
// one call is followed a directory at a time.
bool NameStillNames(const std::string& path, FileHandle handle);

// The absolute name to check an open file by later, found when it is
// opened: the kernel's name of the descriptor, or, where that is too long
// for the kernel to hand over, `openedName` (the name it was just opened
// by) made absolute, kept only when it names the open file. Empty when
// neither could be told; `tooLong` then says that length was the cause.
struct WatchedName {
  std::string path;
  bool tooLong = false;
  bool operator==(const WatchedName&) const = default;
};
WatchedName WatchName(FileHandle handle, const std::string& openedName);

// What a check of a watched name before a write finds.
enum class NameCheck {
  Names,     // the name still names the open file
  Replaced,  // the name is gone or names another file (replaced by rename)
  TooLong,   // no name was found to check: too long for the system
  Unknown,   // no name was found to check
};
NameCheck CheckName(const WatchedName& name, FileHandle handle);

}  // namespace platform

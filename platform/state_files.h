// Files the program keeps for itself, outside any target: the write journal
// and what taking writes back needs. Which file a descriptor or a name is
// (its signature), a directory made with its parents, a file created only
// when it is new, appends that are on the medium before they count, reads
// at an offset, and the clock in seconds since 1970.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/in_place_write.h"

namespace platform {

// What tells one file apart from another of the same name: the device and
// the inode, the inode's time of birth (a file removed and made again often
// gets the same inode number at once; 0 where the file system keeps no
// such time), and its size when it was looked at.
struct FileSignature {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t bornNs = 0;
  int64_t size = 0;
  bool operator==(const FileSignature&) const = default;
};

// The signature of an open file or block device (a device's size by
// seeking to its end); false when it cannot be told.
bool SignatureOfHandle(FileHandle handle, FileSignature& signature);

// The absolute name under which an open file was reached (its link in
// /proc/self/fd); empty when it cannot be told.
std::string PathOfHandle(FileHandle handle);

// The user's home directory: HOME, else the password database's entry.
std::string HomeDirectory();

// Makes the directory and its missing parents, each new one for the user
// alone (0700). An existing directory is fine.
WriteFault MakeDirectoryPath(const std::string& path);

// Creates `path` for appending, only when no file of that name exists, for
// the user alone (0600); `exists` is set when one did.
WriteFault CreateNewFile(const std::string& path, FileHandle& handle, bool& exists);

// Opens an existing file for appending.
WriteFault OpenForAppend(const std::string& path, FileHandle& handle);

// Appends all of `text` and flushes it (fdatasync). A failed append is cut
// off again, so the file never ends in half a record.
WriteFault AppendDurably(FileHandle handle, const std::string& text);

// Flushes a directory, so that a file just created in it survives a crash.
void SyncDirectory(const std::string& path);

// A whole file's bytes; false (with the errno's fault) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Opens a target by its absolute name to take writes back: a regular file
// or a block device only, never blocking, for reading and writing or, with
// `readOnly`, for reading. A DOS result code (2: missing or another kind).
uint16_t OpenSectorTarget(const std::string& path, bool readOnly, FileHandle& handle);

struct DirectoryFile {
  std::string name;
  int64_t modifiedNs = 0;  // the last change of its content
};

// The regular files of a directory (not its subdirectories).
std::vector<DirectoryFile> ListDirectoryFiles(const std::string& path);

// Wall-clock time in seconds since 1970 (UTC), the process id, and a time
// as local "YYYY-MM-DD HH:MM:SS" or as UTC "YYYYMMDDTHHMMSSZ".
int64_t UnixTimeNow();
int ProcessId();
std::string LocalTimeText(int64_t unixSeconds);
std::string UtcStampText(int64_t unixSeconds);

// Makes a relative name absolute against the current directory.
std::string AbsoluteName(const std::string& name);

}  // namespace platform

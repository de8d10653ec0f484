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
  // A block device: its device number (a /dev node's inode stays when
  // another device takes the number), and for a loop device the file it
  // shows (0 and 0 for none).
  uint64_t deviceNumber = 0;
  uint64_t backingDevice = 0;
  uint64_t backingInode = 0;
  bool operator==(const FileSignature&) const = default;
};

// The signature of an open file or block device (a device's size by
// seeking to its end); false when it cannot be told.
bool SignatureOfHandle(FileHandle handle, FileSignature& signature);

// The absolute name under which an open file was reached (its link in
// /proc/self/fd); empty when it cannot be told, with `tooLong` set when
// that is because the name is longer than the system can hand over.
std::string PathOfHandle(FileHandle handle, bool* tooLong = nullptr);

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

// Opens a journal for taking its writes back: a regular file only (never a
// device, never blocking), for reading and, unless `readOnly`, appending.
WriteFault OpenJournalFile(const std::string& path, bool readOnly, FileHandle& handle);

// Why a journal must not be trusted, or empty: one another user owns, or
// others may write, or one in a directory others may change (writable by
// group or others without the sticky bit) could have been planted to make
// --undo write chosen bytes into the user's files.
std::string UntrustedJournalReason(FileHandle handle, const std::string& path);

// Locks an open journal for one --undo run (exclusive) or a dry run
// (shared): at once when it is free, else `waiting` is called and the lock
// waited for (Ctrl-C ends the wait). False when locks cannot be had.
bool LockJournal(FileHandle handle, bool exclusive, void (*waiting)());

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

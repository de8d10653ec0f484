// DOS file services on the Linux file system: open, create, read, write,
// seek, size and close; the current directory; find first and find next.
// Every call answers with a DOS result code (0 = success).
//
// Names: '/' is the separator. A name handed in upper-cased that does not
// exist as given is resolved case-insensitively, component by component,
// an exact match first, so names the program upper-cased still reach
// their files. New files get the name as given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_identity.h"

namespace platform {

constexpr char PathSeparator = '/';

enum class AccessMode : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };

// Opens an existing file. A file without write permission (for anybody,
// root included) is read-only: opening it for writing gives 5.
uint16_t DosOpen(const std::string& name, AccessMode mode, FileHandle& handle);

// Opens a target of the editor: a regular file or a block device, for
// reading and writing. Directories, FIFOs, sockets and character devices are
// refused (2) without being opened, so opening never hangs. A read-only file
// gives 5. With AccessMode::Read the target is opened for reading only (any
// other mode means reading and writing), and a read-only file opens too.
uint16_t DosOpenTarget(const std::string& name, FileHandle& handle,
                       AccessMode mode = AccessMode::ReadWrite);

// Creates a file (or truncates an existing one) for reading and writing.
// An existing read-only file or a directory gives 5 and is left alone.
uint16_t DosCreate(const std::string& name, FileHandle& handle);

// What a name is, following links.
enum class NameKind { Missing, RegularFile, Directory, Other };
NameKind DosNameKind(const std::string& name);

// Opens an existing regular file for reading and writing, for a file the
// program writes records into. The open never blocks and the kind is
// checked on the descriptor, so a FIFO, a terminal or a device in its place
// (which would block for good, or be overwritten) is never written: 2 or 3
// when the name is missing, 5 for a read-only file, a directory or any
// other kind of file.
uint16_t DosOpenRegularFile(const std::string& name, FileHandle& handle);

// Creates a new, empty file for reading and writing under the name as
// given. It never replaces anything: an existing name (a dangling link
// included) gives 80 and is left as it was.
uint16_t DosCreateNew(const std::string& name, FileHandle& handle);

// Cuts an open file to `size` bytes.
uint16_t DosTruncate(FileHandle handle, int64_t size);

// Reads up to count bytes at the file position; `got` tells how many came.
// Fewer than asked (end of file) gives 100; a failing device gives 30.
uint16_t DosRead(FileHandle handle, void* buffer, uint32_t count, uint32_t& got);

// Reads up to count bytes at an absolute offset without moving the file
// position (long scans read a run of sectors in one call). Codes as DosRead.
uint16_t DosReadAt(FileHandle handle, int64_t position, void* buffer, uint32_t count,
                   uint32_t& got);

// Writes count bytes at the file position; a short write gives 101.
uint16_t DosWrite(FileHandle handle, const void* buffer, uint32_t count, uint32_t& written);

// Moves the file position to an absolute byte offset (negative gives 131).
uint16_t DosSeek(FileHandle handle, int64_t position);

// Moves the file position to the end of the file and tells where that is
// (opening for append).
uint16_t DosSeekEnd(FileHandle handle, int64_t& position);

// The file's size in bytes (a block device's by seeking to its end).
uint16_t DosFileSize(FileHandle handle, int64_t& size);

// Flushes what was written to the device.
uint16_t DosFlush(FileHandle handle);

uint16_t DosClose(FileHandle handle);

// Whether a file (not a directory) of this name exists (after case resolution).
bool DosFileExists(const std::string& name);

// The current directory, as a full path.
uint16_t DosGetCurrentDirectory(std::string& path);
// A missing or unusable directory gives 3.
uint16_t DosChangeDirectory(const std::string& path);

// Attributes of directory entries.
constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;
constexpr uint8_t AttrSystem = 0x04;
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;

struct FindData {
  std::string name;  // the whole name, as on disk
  uint8_t attributes = 0;
  int64_t size = 0;
  // Search state, owned by the platform.
  std::string directory;
  std::string pattern;
  uint8_t searchAttributes = 0;
  size_t next = 0;
  std::shared_ptr<void> listing;
};

// Find first: the entries of the pattern's directory matching its last
// component (DOS wildcards * and ?, case-insensitive, against the whole
// name; "X.*" also matches "X" without a dot, so "*.*" matches every name),
// "." and ".." first, then in byte order of the names. Normal, archive and
// read-only files always match; hidden entries (a name starting with '.'),
// system entries and directories only when the search attributes include
// them. "." and ".." are found as directories (10h), as DOS finds them in a
// subdirectory, but not in the root "/". Attributes: a directory 10h, a file
// without write permission 01h, any other file 20h, plus 02h for a hidden
// name. 3 when the directory is missing, 18 when nothing (more) matches.
uint16_t DosFindFirst(const std::string& pattern, uint8_t attributes, FindData& find);
uint16_t DosFindNext(FindData& find);

}  // namespace platform

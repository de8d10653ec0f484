// The program's executable file as the store of its settings: a record at a
// fixed place inside it, read where it lies and saved by writing a patched
// copy beside the file and renaming that over it, never in place. A running
// executable cannot be opened for writing, and a half-written one would not
// start again. Every call answers with a DOS result code (0 = success).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Where the record lies: `offset` bytes from the start of the ELF section
// `section`, with the bytes `guard` just before it, wholly inside the
// section. A file is taken for a copy of the program only when all of it holds.
struct RecordPlace {
  std::string section;
  uint64_t offset = 0;
  std::string guard;
  size_t size = 0;
  bool operator==(const RecordPlace&) const = default;
};

struct ExecutableStore {
  int fd = -1;                // open for reading while the store is in use
  std::string path;           // the file itself, symbolic links resolved
  uint64_t recordOffset = 0;  // where the record lies in the file
  RecordPlace place;
  // The last save: why it was refused in words (an extended attribute, a
  // file capability, an access control list the copy could not keep), and
  // how many other hard links of the file keep the old settings.
  std::string refusal;
  uint64_t otherLinks = 0;
  bool operator==(const ExecutableStore&) const = default;
};

// Opens a store by name (resolved as the file services resolve names, then
// to the file a symbolic link points to). Refused before anything is
// edited, so the user learns it at once: 2 or 3 when the file is missing;
// 5 when it is not a regular file, when the user may not write it or its
// directory (a save could not replace it), or when it is the open target
// (also through a loop device), the journal or the recovery file; 11 when it is not an ELF
// file that holds the record's place with the guard before it.
uint16_t OpenExecutableStore(const std::string& name, const RecordPlace& place,
                             ExecutableStore& store);

// Reads the record (place.size bytes) from the open file. A record that
// cannot be read whole gives 100.
uint16_t ReadExecutableRecord(const ExecutableStore& store, std::vector<uint8_t>& record);

// Replaces the record. The file at the store's path is checked again, on
// the very bytes that are copied; the copy, with the new record, is made
// beside it under the name FILE.dexlon-save-XXXXXX (created exclusively),
// with the file's mode and, where permitted, its owner (set-user and
// set-group bits are dropped when the owner or group cannot be kept),
// and its extended attributes (file capabilities and access control lists
// included; a copy that cannot keep one is refused, 5, with `refusal`
// naming it), flushed to the disk, renamed over the file, and the
// directory flushed. Copies left by an interrupted save (the temporary
// name's pattern, the user's, a copy of the program, older than a minute)
// are removed first.
// On a failure before the rename the copy is removed and the file is
// untouched: 5 access denied, 101 a full disk, a size limit or an I/O
// error, 11 a file that is no longer a copy of the program. A failure to
// flush the directory after the rename gives 101 too: the new file is in
// place, but the disk may not hold it yet.
uint16_t SaveExecutableRecord(ExecutableStore& store, const std::vector<uint8_t>& record);

// Closes the file; the store is empty again.
void CloseExecutableStore(ExecutableStore& store);

// The temporary name a save of `path` starts from (mkstemp's XXXXXX at the end).
std::string SaveTemporaryPattern(const std::string& path);

}  // namespace platform

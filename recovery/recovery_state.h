// The recovery file's state as the rest of the program sees it: whether one
// is open (the frame shows [S]), its name, where its next record goes, and
// closing it when the target changes or the program ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace recovery {

constexpr int RecordSize = 512;

// The highest record number whose last byte a signed 64-bit offset holds.
constexpr int64_t HighestRecord = INT64_MAX / RecordSize - 1;

// What one record write did: the file it went to, the record's number and
// bytes (RecordSize of them), and whether it was written. A test keeps its
// own picture of the recovery file from these reports alone.
struct RecordReport {
  platform::FileHandle file = platform::NoFile;
  int64_t record = 0;
  int64_t offset = 0;  // where it lies in the file: RecordOrigin + record x 512
  const uint8_t* bytes = nullptr;
  bool written = false;
};

using RecordObserver = void (*)(const RecordReport&);

struct RecoveryState {
  bool RecoveryOpen = false;
  // The name as typed: what reaches the file system, and what the name
  // field offers again. Upper-cased, it could name another file.
  std::string RecoveryNameAsGiven;
  std::string RecoveryName;  // upper-cased: what messages show
  platform::FileHandle RecoveryFile = platform::NoFile;
  // The number of the last record written, -1 before the first; the next
  // record goes to RecordCounter + 1, at byte RecordCounter + 1 times 512.
  int64_t RecordCounter = -1;
  // Record n lies at byte RecordOrigin + n x 512: an existing file whose
  // length is no whole number of records is appended to after its real
  // end, so its last bytes are kept.
  int64_t RecordOrigin = 0;
  // The absolute name the file was reached by (empty when too long to be
  // told) and its length as the program left it: before each record both
  // must still hold, or another program removed, replaced or changed it.
  std::string RecoveryPath;
  int64_t RecoverySize = 0;
  // The last record write failed because of that.
  bool ChangedByOthers = false;
  // How many files were taken as the recovery file so far (tests tell a
  // file opened anew from one kept open).
  uint64_t OpenCount = 0;
  // Told of every record write when set; the program sets none (tests do).
  RecordObserver Observer = nullptr;
  bool operator==(const RecoveryState&) const = default;
};

extern RecoveryState Recovery;

inline bool& RecoveryOpen = Recovery.RecoveryOpen;
inline std::string& RecoveryNameAsGiven = Recovery.RecoveryNameAsGiven;
inline std::string& RecoveryName = Recovery.RecoveryName;
inline platform::FileHandle& RecoveryFile = Recovery.RecoveryFile;
inline int64_t& RecordCounter = Recovery.RecordCounter;
inline int64_t& RecordOrigin = Recovery.RecordOrigin;

// The open file becomes the recovery file (claimed, its name and length
// noted), its records from byte `origin` on.
void TakeRecoveryFile(platform::FileHandle handle, int64_t origin);

// Closes the recovery file if one is open; RecoveryOpen becomes false.
void CloseRecoveryFile();

// Start-up: no recovery file and no name offered; a record observer stays.
void StartWithoutRecoveryFile();

// No recovery file, nothing open (tests).
void ResetRecovery();

}  // namespace recovery

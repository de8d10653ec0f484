// The recovery file's state as the rest of the program sees it: whether one
// is open (the frame shows [S]) and closing it when the target changes or
// the program ends.
#pragma once

#include <string>

#include "platform/dos_files.h"

namespace recovery {

struct RecoveryState {
  bool RecoveryOpen = false;
  std::string RecoveryName;
  platform::FileHandle RecoveryFile = platform::NoFile;
};

extern RecoveryState Recovery;

inline bool& RecoveryOpen = Recovery.RecoveryOpen;
inline std::string& RecoveryName = Recovery.RecoveryName;
inline platform::FileHandle& RecoveryFile = Recovery.RecoveryFile;

// Closes the recovery file if one is open; RecoveryOpen becomes false.
void CloseRecoveryFile();

// No recovery file, nothing open (start-up, tests).
void ResetRecovery();

}  // namespace recovery

#include "recovery/recovery_state.h"

namespace recovery {

bool RecoveryOpen = false;
std::string RecoveryName;
platform::FileHandle RecoveryFile = platform::NoFile;

void CloseRecoveryFile() {
  if (RecoveryFile != platform::NoFile) platform::DosClose(RecoveryFile);
  RecoveryFile = platform::NoFile;
  RecoveryOpen = false;
}

void ResetRecovery() {
  CloseRecoveryFile();
  RecoveryName.clear();
}

}  // namespace recovery

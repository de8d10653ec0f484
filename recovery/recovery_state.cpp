#include "recovery/recovery_state.h"

namespace recovery {

RecoveryState Recovery;

void CloseRecoveryFile() {
  if (RecoveryFile != platform::NoFile) platform::DosClose(RecoveryFile);
  RecoveryFile = platform::NoFile;
  RecoveryOpen = false;
}

void ResetRecovery() {
  CloseRecoveryFile();
  Recovery = {};
}

}  // namespace recovery

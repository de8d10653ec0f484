#include "recovery/recovery_state.h"

#include "view/main_frame.h"

namespace recovery {

RecoveryState Recovery;

void CloseRecoveryFile() {
  if (RecoveryFile != platform::NoFile) platform::DosClose(RecoveryFile);
  RecoveryFile = platform::NoFile;
  RecoveryOpen = false;
  view::SetRecoveryIndicator(false);
}

void StartWithoutRecoveryFile() {
  CloseRecoveryFile();
  RecoveryName.clear();
  RecoveryNameAsGiven.clear();
}

void ResetRecovery() {
  CloseRecoveryFile();
  Recovery = {};
}

}  // namespace recovery

/*
 * Keeps the single recovery state, pairing the handle taken with a file claim that closing
 * releases.
 */
#include "recovery/recovery_state.h"

#include "platform/claimed_files.h"
#include "platform/state_files.h"
#include "view/main_frame.h"

namespace recovery {

RecoveryState Recovery;

// Leaves RecoveryOpen and RecordCounter as they were, and closes no file held before.
void TakeRecoveryFile(platform::FileHandle handle, int64_t origin) {
  RecoveryFile = handle;
  RecordOrigin = origin;
  Recovery.RecoveryPath = platform::PathOfHandle(handle);
  Recovery.RecoverySize = 0;
  platform::DosFileSize(handle, Recovery.RecoverySize);
  Recovery.ChangedByOthers = false;
  ++Recovery.OpenCount;
  platform::ClaimFile(platform::FileRole::RecoveryFile, platform::IdentityOfHandle(handle));
}

void CloseRecoveryFile() {
  platform::ReleaseFile(platform::FileRole::RecoveryFile);
  // Skipped when no handle is held, so closing twice is fine.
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
  // Must come first: the assignment below overwrites the handle, which could then no longer be
  // closed.
  CloseRecoveryFile();
  Recovery = {};
}

}  // namespace recovery

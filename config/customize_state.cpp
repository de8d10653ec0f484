/*
 * Moves one fixed-size record between the executable and the working state: StoredRecord mirrors
 * the file, while EditedOptions and RoleColours are what the screen changes. OpenExecutable has to
 * succeed before a read or a save, since both go through Customize.Executable. UseStoredSettings
 * unpacks the record and SaveEditedSettings packs it again, with option i at byte i and role r at
 * RecordSavedColourTable + r - 1.
 */
#include "config/customize_state.h"

#include <vector>

#include "config/colour_scheme.h"

namespace config {
namespace {

// A file is a copy of this program when its own section holds the block
// with the marker text just before the record.
platform::RecordPlace ConfigRecordPlace() {
  const ConfigStorage& block = InitialConfigBlock();
  platform::RecordPlace place;
  place.section = ConfigSectionName;
  place.offset = ConfigRecordOffset;
  place.guard.assign(reinterpret_cast<const char*>(block.data() + ConfigMarkerOffset),
                     ConfigRecordOffset - ConfigMarkerOffset);
  place.size = ConfigRecordSize;
  return place;
}

}  // namespace

CustomizeState Customize;

uint16_t OpenExecutable() {
  uint16_t code =
      platform::OpenExecutableStore(ExecutableName, ConfigRecordPlace(), Customize.Executable);
  if (code == 0) code = ReadStoredRecord();
  // Also reached when the store opened but its record could not be read, so a nonzero code leaves
  // no store open.
  if (code != 0) CloseExecutable();
  return code;
}

uint16_t ReadStoredRecord() {
  std::vector<uint8_t> record;
  uint16_t code = platform::ReadExecutableRecord(Customize.Executable, record);
  if (code == 0) std::copy(record.begin(), record.end(), StoredRecord.begin());
  return code;
}

uint16_t SaveEditedSettings() {
  std::array<uint8_t, ConfigRecordSize> edited = StoredRecord;
  for (int i = 0; i < OptionCount; ++i) edited[i] = EditedOptions[i] ? 1 : 0;
  for (int role = 1; role <= ColourRoleCount; ++role)
    edited[RecordSavedColourTable + role - 1] = RoleAttr(role);
  uint16_t code = platform::SaveExecutableRecord(
      Customize.Executable, std::vector<uint8_t>(edited.begin(), edited.end()));
  if (code == 0) StoredRecord = edited;
  return code;
}

void CloseExecutable() {
  platform::CloseExecutableStore(Customize.Executable);
}

void UseStoredSettings() {
  for (int i = 0; i < OptionCount; ++i) EditedOptions[i] = StoredRecord[i] == 1;
  for (int role = 1; role <= ColourRoleCount; ++role)
    RoleColours[role] = StoredRecord[RecordSavedColourTable + role - 1];
}

void ResetCustomize() {
  CloseExecutable();
  // Assigning into the same object keeps the references ExecutableName, StoredRecord and
  // EditedOptions valid.
  Customize = {};
}

}  // namespace config

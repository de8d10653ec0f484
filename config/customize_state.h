// What the customization screen works on: the executable that stores the
// settings, the record as last read from it, and the options being edited.
// The colours being edited are RoleColours themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/config_block.h"
#include "platform/executable_store.h"

namespace config {

constexpr int OptionCount = 4;

struct CustomizeState {
  std::string ExecutableName;  // the name the executable is opened under
  std::array<uint8_t, ConfigRecordSize> StoredRecord{};
  std::array<bool, OptionCount> EditedOptions{};  // options 1-4, in record order
  platform::ExecutableStore Executable;           // open while the screen runs
  bool operator==(const CustomizeState&) const = default;
};

extern CustomizeState Customize;

inline std::string& ExecutableName = Customize.ExecutableName;
inline std::array<uint8_t, ConfigRecordSize>& StoredRecord = Customize.StoredRecord;
inline std::array<bool, OptionCount>& EditedOptions = Customize.EditedOptions;

// Opens ExecutableName as the store of the settings and reads its record
// into StoredRecord; a DOS code (0 = opened).
uint16_t OpenExecutable();

// Reads the record into StoredRecord; on a failure StoredRecord stays.
uint16_t ReadStoredRecord();

// StoredRecord with the edited options (1 or 0) and the low bytes of the
// colours in use, the other bytes as read, written into the executable;
// StoredRecord becomes what was written, and stays as read on a failure.
uint16_t SaveEditedSettings();

void CloseExecutable();

// Options from StoredRecord (only the value 1 counts as yes), colours too.
void UseStoredSettings();

// Closes the executable, then everything back to its start values.
void ResetCustomize();

}  // namespace config

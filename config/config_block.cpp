/*
 * Builds the settings block at compile time, places it in its own section of the executable and
 * reads labels, colours and options back out by offset. Initial stays as built, while ConfigBlock
 * is the writable copy that the accessors read. CopyOptions lifts the option bytes into Options;
 * after that the two sides are separate, and a change to one does not show in the other until it
 * is called again.
 */
#include "config/config_block.h"

#include <string_view>

namespace config {
namespace {

constexpr std::string_view Labels[ConfigLabelCount] = {
    "Confirm Disk/File Writes?",  "Exit without Confirmation?", "Display Values in Hex?",
    "International Characters?",  "Filename Display",           "Sector # / Dialog Boxes",
    "Heading / Odd Bytes",        "Even Bytes / Main Window",   "Mode \"Wait\" Message",
    "Bytes Changed in Edit mode", "Border Color (CGA)",         "Bytes Found by Search",
    "Help Windows Border/Normal", "Help Windows Bright Text",   "Cursor in Edit mode (**)",
};

constexpr uint8_t FactoryColourTable[ColourTableSize] = {0x4F, 0x4E, 0x1F, 0x1E, 0x2F, 0x1D,
                                                         0x01, 0x9A, 0x1B, 0x1E, 0x4F};
constexpr uint8_t FactoryMonoTable[ColourTableSize] = {0x0F, 0x07, 0x07, 0x0F, 0x07, 0x70,
                                                       0x00, 0x8F, 0x07, 0x0F, 0x70};

// Confirm writes on, the other three options off.
constexpr uint8_t FactoryOptions[4] = {1, 0, 0, 0};

constexpr ConfigStorage BuildConfigBlock() {
  ConfigStorage block{};
  for (int k = 0; k < ConfigLabelCount; ++k) {
    // Label 0 starts at offset 2, label 1 at 30 and label 14 at 394. Characters after a short
    // label stay zero from the block's initialisation.
    int at = ConfigLabelsOffset + ConfigLabelStride * k;
    block[at] = static_cast<uint8_t>(Labels[k].size());
    for (size_t i = 0; i < Labels[k].size(); ++i)
      block[at + 1 + i] = static_cast<uint8_t>(Labels[k][i]);
  }
  for (int i = 0; i < ColourTableSize; ++i) {
    block[DefaultColourTableOffset + i] = FactoryColourTable[i];
    block[DefaultMonoTableOffset + i] = FactoryMonoTable[i];
    // The saved table starts out equal to the factory colours, at offsets 490 to 500.
    block[ConfigRecordOffset + RecordSavedColourTable + i] = FactoryColourTable[i];
  }
  std::string_view marker = ConfigMarkerText;
  block[ConfigMarkerOffset] = static_cast<uint8_t>(marker.size());
  for (size_t i = 0; i < marker.size(); ++i)
    block[ConfigMarkerOffset + 1 + i] = static_cast<uint8_t>(marker[i]);
  for (int i = 0; i < 4; ++i) block[ConfigRecordOffset + i] = FactoryOptions[i];
  return block;
}

constexpr ConfigStorage Initial = BuildConfigBlock();

// The marker takes a length byte and 38 characters: 446 + 39 = 485, where the record begins.
static_assert(ConfigMarkerOffset + 39 == ConfigRecordOffset);
static_assert(ConfigRecordOffset + 17 == ConfigBlockSize);
// 2 + 28 * 15 = 422, so the labels end exactly where the first colour table starts.
static_assert(ConfigLabelsOffset + ConfigLabelStride * ConfigLabelCount ==
              DefaultColourTableOffset);
static_assert(Labels[8].size() == 19);

}  // namespace

// Constant-initialised, so the build writes these bytes into the section of
// the executable file; `used` keeps the section even if nothing read it.
__attribute__((section(".dexlon_config"), used)) ConfigStorage ConfigBlock = Initial;

OptionFlags Options;

const ConfigStorage& InitialConfigBlock() {
  return Initial;
}

uint8_t* ConfigRecord() {
  return ConfigBlock.data() + ConfigRecordOffset;
}

uint8_t DefaultColourAttr(int role) {
  return ConfigBlock[DefaultColourTableOffset + role - 1];
}
uint8_t DefaultMonoAttr(int role) {
  return ConfigBlock[DefaultMonoTableOffset + role - 1];
}
uint8_t SavedColourAttr(int role) {
  return ConfigRecord()[RecordSavedColourTable + role - 1];
}

std::string ConfigLabel(int k) {
  const uint8_t* at = ConfigBlock.data() + ConfigLabelsOffset + ConfigLabelStride * (k - 1);
  // The length byte may come from a rewritten executable; the cap keeps the read inside the
  // label's own 28 bytes.
  int length = at[0] > ConfigLabelCapacity ? ConfigLabelCapacity : at[0];
  return std::string(reinterpret_cast<const char*>(at + 1), static_cast<size_t>(length));
}

void CopyOptions() {
  const uint8_t* record = ConfigRecord();
  // The names on the left are references into Options, so these assignments fill that struct.
  ConfirmWrites = record[RecordConfirmWrites] != 0;
  ExitWithoutConfirm = record[RecordExitWithoutConfirm] != 0;
  HexValues = record[RecordHexValues] != 0;
  InternationalChars = record[RecordInternationalChars] != 0;
}

void ResetConfig() {
  ConfigBlock = Initial;
  Options = {};
}

}  // namespace config

// The configuration block: the program's settings as initialised data inside
// its own executable, in a section of their own (".dexlon_config") so that
// the customization screen can find the block's file offset through the ELF
// section headers and rewrite the record in place. The byte layout is a file
// format and never changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace config {

// Name of the executable's section that holds the block.
constexpr const char* ConfigSectionName = ".dexlon_config";

// The block proper, and the bytes stored after it: the 20-byte record runs
// three bytes past the block's end.
constexpr int ConfigBlockSize = 502;
constexpr int ConfigRecordSize = 20;
constexpr int ConfigStorageSize = ConfigBlockSize + 3;

// Offsets from the start of the block.
constexpr int ConfigLabelsOffset = 0x002;
constexpr int ConfigLabelCount = 15;
constexpr int ConfigLabelStride = 28;  // a length byte and 27 characters
constexpr int ConfigLabelCapacity = 27;
constexpr int DefaultColourTableOffset = 0x1A6;
constexpr int DefaultMonoTableOffset = 0x1B2;
constexpr int ConfigMarkerOffset = 0x1BE;
constexpr int ConfigRecordOffset = 0x1E5;

// Offsets inside the record.
constexpr int RecordConfirmWrites = 0;
constexpr int RecordExitWithoutConfirm = 1;
constexpr int RecordHexValues = 2;
constexpr int RecordInternationalChars = 3;
constexpr int RecordSavedColourTable = 5;

constexpr int ColourTableSize = 11;

// The text a person looking at the executable finds before the record.
constexpr const char* ConfigMarkerText = "Do NOT change the following data area!";

using ConfigStorage = std::array<uint8_t, ConfigStorageSize>;

// The block as the loader brought it into memory (the customization screen
// changes the option bytes and the saved colour table in it).
extern ConfigStorage ConfigBlock;

// The block as the build made it.
const ConfigStorage& InitialConfigBlock();

// The 20-byte record inside ConfigBlock.
uint8_t* ConfigRecord();

// Attribute of a colour role (1 to 11) in one of the three tables.
uint8_t DefaultColourAttr(int role);
uint8_t DefaultMonoAttr(int role);
uint8_t SavedColourAttr(int role);

// Label k (1 to 15): the four options, then the eleven colour roles.
std::string ConfigLabel(int k);

// The working option flags, copied out of the record at start-up. The
// display toggles change these, never the block.
struct OptionFlags {
  bool ConfirmWrites = false;
  bool ExitWithoutConfirm = false;
  bool HexValues = false;
  bool InternationalChars = false;
  bool operator==(const OptionFlags&) const = default;
};

extern OptionFlags Options;

inline bool& ConfirmWrites = Options.ConfirmWrites;
inline bool& ExitWithoutConfirm = Options.ExitWithoutConfirm;
inline bool& HexValues = Options.HexValues;
inline bool& InternationalChars = Options.InternationalChars;

// Sets the four flags from the record's option bytes (non-zero is on).
void CopyOptions();

// Puts the in-memory block and the flags back to the build's values (tests).
void ResetConfig();

}  // namespace config

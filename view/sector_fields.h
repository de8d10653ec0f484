// The number fields that F4, Ctrl-R and the searches (F6, F8, Ctrl-F)
// share, below all of them: the last sector number typed (F4's and the
// searches' "Start at sector:"), the last record length typed, and the
// widths that let every sector or offset of the target be typed; the fill
// byte and map name the comparison's dialogs offer again.
#pragma once

#include <cstdint>
#include <string>

namespace view {

struct SectorFieldsState {
  std::string StartSectorText;      // F4 and the search start fields edit the same text
  std::string RecordLengthText;     // the default of the next Ctrl-R
  std::string FillByteText = "00";  // the fill byte of the last "Find a sector", in hex
  std::string MapNameText;          // the file of the last map of differences
  bool operator==(const SectorFieldsState&) const = default;
};

extern SectorFieldsState SectorFields;

inline std::string& StartSectorText = SectorFields.StartSectorText;
inline std::string& RecordLengthText = SectorFields.RecordLengthText;
inline std::string& FillByteText = SectorFields.FillByteText;
inline std::string& MapNameText = SectorFields.MapNameText;

// The texts as at start-up (start-up, tests).
void ResetSectorFields();

// A typed sector number made a sector of the target: above LastSector it is
// LastSector, below 0 (or on an empty target) it is 0.
int64_t SectorWithinTarget(int64_t sector);

// A typed sector number (64-bit, in the radix in use) made a sector of the
// target as SectorWithinTarget does: never wrapped into another sector.
int64_t TypedSector(const std::string& text);

// The width of a field for a sector number: `least` cells, or as many as
// LastSector has digits (in the radix in use), so every sector can be typed.
int SectorFieldLength(int least);

// The same for a byte offset, by the digits of the last byte's offset.
int OffsetFieldLength(int least);

}  // namespace view

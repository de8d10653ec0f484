// What the seek and record dialogs keep between uses: the last sector number
// typed (shared with the search dialogs' "Start at sector:" field) and the
// last record length typed.
#pragma once

#include <cstdint>
#include <string>

namespace dialogs {

struct SeekState {
  std::string StartSectorText;      // F4 and the search start fields edit the same text
  std::string RecordLengthText;     // the default of the next Ctrl-R
  std::string FillByteText = "00";  // the fill byte of the last "Find a sector", in hex
  std::string MapNameText;          // the file of the last map of differences
};

extern SeekState Seek;

inline std::string& StartSectorText = Seek.StartSectorText;
inline std::string& RecordLengthText = Seek.RecordLengthText;
inline std::string& FillByteText = Seek.FillByteText;
inline std::string& MapNameText = Seek.MapNameText;

// The texts as at start-up (tests).
void ResetSeekState();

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

}  // namespace dialogs

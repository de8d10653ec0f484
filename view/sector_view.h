// The dump of the current sector: 22 rows of 24 bytes, each byte as two hex
// digits on the left and one character on the right, an offset ruler in
// front. Characters and colours are drawn separately, so highlights painted
// by other commands survive a redraw of the characters.
#pragma once

#include <cstdint>

namespace view {

// The display flags.
struct SectorViewState {
  bool ShowAllChars = false;      // F7: every byte as its own glyph
  bool RecordHighlight = false;   // Ctrl-R: records in alternating colours
  int16_t RecordLength = 0;       // at least 1 while RecordHighlight is on
  bool RecordColourFlag = false;  // flips at every record start, kept between drawings
  bool MarkShown = false;         // the dump shows an unreadable sector's mark
  bool operator==(const SectorViewState&) const = default;
};

extern SectorViewState SectorView;

inline bool& ShowAllChars = SectorView.ShowAllChars;
inline bool& RecordHighlight = SectorView.RecordHighlight;
inline int16_t& RecordLength = SectorView.RecordLength;
inline bool& RecordColourFlag = SectorView.RecordColourFlag;

// The character the dump shows for a byte under the current toggles.
uint8_t DumpChar(uint8_t byte);

// Characters of the dump only; then the record highlight when it is on. An
// unreadable sector shows its mark instead.
void DrawSector();

// The bytes of SectorBuffer whatever the sector is (editing an unreadable
// sector edits its zeros).
void DrawSectorBytes();

// The even/odd colour pattern over the whole dump, removing every highlight.
void ResetDumpColours();

// The 22 offsets in front of the rows, in the radix of HexValues.
void DrawRuler();

// F7, Shift-F7, Alt-F7.
void ToggleShowAll();
void ToggleHexValues();
void ToggleInternational();

// The dump's geometry: where the byte at sector offset o is drawn.
constexpr int DumpRow(int offset) {
  return 3 + offset / 24;
}
constexpr int HexColumn(int offset) {
  return 7 + 2 * (offset % 24);
}
constexpr int CharColumn(int offset) {
  return 56 + offset % 24;
}

// The byte whose cells are drawn at (row, col): its offset, with `inHex`
// telling its hex pair from its character; -1 off the dump's bytes.
int DumpOffsetAt(int row, int col, bool& inHex);

void ResetSectorView();

}  // namespace view

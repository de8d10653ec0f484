// Row 2 of the main screen as it changes from sector to sector: the sector
// text, the mode, the top- or end-of-file marker, and the position bar.
#pragma once

#include <cstdint>

namespace view {

struct StatusLineState {
  int64_t ShownSector = 0;  // the CurrentSector that DrawStatusLine showed last (printing reads it)
  // Where the sector text began when the target's name was last drawn: the
  // name is cut anew when the text moves (another target, another radix).
  int NameDrawnFor = 0;
  // "[S]" at the top right: a recovery file is open, as the recovery unit said.
  bool RecoveryIndicatorShown = false;
  bool operator==(const StatusLineState&) const = default;
};

extern StatusLineState StatusLine;

inline int64_t& ShownSector = StatusLine.ShownSector;

// How many characters each number of the sector text takes: 8, or as many
// digits as LastSector has in the radix in use.
int SectorNumberWidth();

// The column where "Sector: " begins: 27 while the text ends by column 57,
// else as far left as it must go to end there (column 58 stays blank
// before "Mode:" at 59).
int SectorTextColumn();

// "Sector: " n " of " last, the mode " Read ", the EndMarker, the position bar.
void DrawStatusLine();

// The same for another sector than the current one: where long work that
// goes through the target in runs (a search, a range save) stands.
void DrawStatusLineAt(int64_t sector);

// "(TOF)" on sector 0, "(EOF)" on the last sector, else five blanks.
void DrawEndMarker();
void DrawEndMarkerAt(int64_t sector);

void ResetStatusLine();

}  // namespace view

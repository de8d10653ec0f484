// Row 2 of the main screen as it changes from sector to sector: the sector
// text, the mode, the top- or end-of-file marker, and the position bar.
#pragma once

#include <cstdint>

namespace view {

struct StatusLineState {
  int32_t ShownSector = 0;  // the CurrentSector that DrawStatusLine showed last (printing reads it)
};

extern StatusLineState StatusLine;

inline int32_t& ShownSector = StatusLine.ShownSector;

// "Sector: " n " of " last, the mode " Read ", the EndMarker, the position bar.
void DrawStatusLine();

// "(TOF)" on sector 0, "(EOF)" on the last sector, else five blanks.
void DrawEndMarker();

void ResetStatusLine();

}  // namespace view

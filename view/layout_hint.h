// The hint of the main screen: in the free cells of row 24 after the last
// characters of the dump, a few characters naming the structure the current
// sector belongs to ("MBR", "FAT", "inode tbl", "free"), from the layout
// kept for the target (no walk of the files).
#pragma once

namespace view {

// Draws the hint for the current sector (blank where nothing is known).
void DrawLayoutHint();

// Blanks the hint's cells (edit mode shows none).
void ClearLayoutHint();

}  // namespace view

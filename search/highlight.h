// The match on the screen: painting it in the colour of found bytes, and
// taking it away before a command that leaves the sector or searches again.
#pragma once

#include "ui/screen.h"

namespace search {

// Paints the bytes of SearchPattern's length from MatchOffset on in the
// colour of found bytes: each byte's hex pair and its own glyph (whatever
// the display toggles say), running on into the next dump row. A position
// past the target's end in its short last sector keeps its blank cells.
void HighlightMatch();

// DrawSector, then HighlightMatch.
void ShowMatch();

// Takes a shown match away (the dump's colours restored). The command loop
// calls it before a command whose row in the command table says it leaves
// the sector (moves, seeks, searches); other commands keep it painted.
void ClearMatch();

}  // namespace search

// One sector searched: every starting position in turn, overlapping matches
// included; each match shown, and replaced when the search replaces.
#pragma once

namespace search {

enum class SectorResult {
  NoMatch,
  Matched,      // at least one match was found (and shown)
  WriteFailed,  // a replacement could not be written: the search stops there
};

// Searches SectorBuffer, the bytes of CurrentSector. A match lies wholly
// within ValidBytes: the zeros past the end of a file's short last sector
// are not the file's and never match. At the first match the progress
// window closes and the dump is drawn.
SectorResult SearchSector();

}  // namespace search

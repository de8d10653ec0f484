// Replacing the match on the screen with ReplaceText: asked for each match,
// or made without a question in a global replacement, and written to the
// target at once.
#pragma once

namespace search {

// Whether the search replaces: wanted by the text dialog, for the pattern
// typed there, with a replacement exactly as long. Anything else (a hex
// pattern or a sought byte left behind, a replacement of another length)
// is never written over a match.
bool ReplacementWanted();

enum class ReplaceOutcome {
  NotMade,      // answered no, or the write was declined: the sector is as the target holds it
  Made,         // replaced and written
  WriteFailed,  // the write failed (and was reported): the search stops there
};

// For the match at MatchOffset, shown on the screen: asked, and written at
// once (a global replacement goes through ReplaceInBuffer instead).
ReplaceOutcome OfferReplacement();

// The match at MatchOffset replaced in SectorBuffer, nothing written.
void ReplaceInBuffer();

}  // namespace search

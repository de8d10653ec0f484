// Ctrl-F: a text looked for as today's files store it, in UTF-8, UTF-16LE
// and UTF-16BE at once, case ignored for ASCII and Latin-1 letters where
// asked. Unlike F8, a match may run on into the next sector: it is shown in
// the sector where it starts, and the rest is painted when the next sector
// is shown. Shift-F8 repeats it from the byte after the match.
#pragma once

#include <cstdint>
#include <string>

namespace search {

struct EncodedSearchState {
  std::string Typed;        // the text as typed (code page 437, \u{...} escapes)
  bool Ready = false;       // a text was searched for, so Shift-F8 can repeat it
  int64_t MatchStart = -1;  // the absolute byte offset of the last match shown
  int MatchLength = 0;
  const char* Encoding = "";
  // The part of the match in the sector after the one it starts in,
  // painted when that sector is shown.
  int64_t RestSector = -1;
  int RestBytes = 0;
  bool operator==(const EncodedSearchState&) const = default;
};

extern EncodedSearchState EncodedSearch;

// Ctrl-F: the dialog, the case question and the scan.
void FindEncodedText();

// Shift-F8 after Ctrl-F.
void RepeatEncodedSearch();

// After every command of the main screen: the rest of a match that crossed
// into the sector now shown is painted; a move elsewhere forgets it.
void ShowRestOfMatch();

void ResetEncodedSearch();

}  // namespace search

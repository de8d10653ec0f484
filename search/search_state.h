// The search state: what is searched for, how, the match on the screen, and
// where a search began. The F6 and F8 dialogs fill it; the scan, the repeat
// and the offset seek read it.
#pragma once

#include <cstdint>
#include <string>

namespace search {

// Which dialog last started a scan.
enum class SearchKind { None, Hex, Text, Encoded };

struct SearchState {
  std::string SearchPattern;  // the bytes searched for; never empty when a scan runs
  std::string PatternText;    // the pattern as typed (hex text or find text), shown while scanning
  std::string ReplaceText;    // empty, or as long as SearchPattern
  bool IgnoreCase = false;    // a-z and A-Z compare equal, in every scan
  bool ReplaceWanted = false;
  bool GlobalReplace = false;  // with ReplaceWanted: every match, without asking
  // SearchPattern was typed in the text dialog. Only such a pattern is ever
  // replaced: a hex pattern or a sought byte left behind by a dialog never is.
  bool PatternFromText = false;
  uint16_t MatchOffset = 0;  // offset in SectorBuffer of the match shown
  bool MatchShown = false;   // a match (or a sought byte) is painted on the screen
  int64_t SearchOrigin = 0;  // the sector that was current when the search began
  bool SearchAborted = false;
  SearchKind LastSearchKind = SearchKind::None;
  bool ProgressWindowOpen = false;  // the "Searching for" window, until the first match
  // What the global replacement of the scan in hand replaced, for its summary.
  int64_t Replacements = 0;
  int64_t ReplacedSectors = 0;
  // Sectors another program changed since the scan read them, whose
  // replacement the user chose not to write.
  int64_t LeftAloneSectors = 0;
  bool operator==(const SearchState&) const = default;
};

extern SearchState Search;

inline std::string& SearchPattern = Search.SearchPattern;
inline std::string& PatternText = Search.PatternText;
inline std::string& ReplaceText = Search.ReplaceText;
inline bool& IgnoreCase = Search.IgnoreCase;
inline bool& ReplaceWanted = Search.ReplaceWanted;
inline bool& GlobalReplace = Search.GlobalReplace;
inline bool& PatternFromText = Search.PatternFromText;
inline uint16_t& MatchOffset = Search.MatchOffset;
inline bool& MatchShown = Search.MatchShown;
inline int64_t& SearchOrigin = Search.SearchOrigin;
inline bool& SearchAborted = Search.SearchAborted;
inline SearchKind& LastSearchKind = Search.LastSearchKind;
inline bool& ProgressWindowOpen = Search.ProgressWindowOpen;
inline int64_t& Replacements = Search.Replacements;
inline int64_t& ReplacedSectors = Search.ReplacedSectors;
inline int64_t& LeftAloneSectors = Search.LeftAloneSectors;

// A search that replaces every match without asking.
inline bool GlobalReplacement() {
  return ReplaceWanted && GlobalReplace;
}

// Start-up: case counts, nothing replaced, no pattern, no match shown.
void InitSearch();

}  // namespace search

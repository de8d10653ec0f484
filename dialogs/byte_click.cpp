/*
 * Turns the mouse position into a byte of the sector, marks it as a one-byte search match and
 * shows its offsets. The search state is borrowed for this: the pattern holds the byte only until
 * HighlightMatch returns, while MatchOffset and MatchShown stay set.
 */
#include "dialogs/byte_click.h"

#include <string>

#include "search/highlight.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/mouse.h"
#include "view/feedback.h"
#include "view/number_text.h"
#include "view/sector_view.h"

namespace dialogs {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? text : text.substr(first);
}

}  // namespace

void MarkClickedByte() {
  // MouseOffset counts bytes of a text screen with 160 to a row and 2 to a cell: 1294 gives row 9,
  // column 8.
  const int row = ui::MouseOffset / 160 + 1, col = ui::MouseOffset % 160 / 2 + 1;
  bool inHex = false;
  const int offset = view::DumpOffsetAt(row, col, inHex);
  if (offset < 0 || offset >= sectors::ValidBytes) return;
  // Only one match offset is kept, so an earlier mark is wiped before it is replaced.
  if (search::MatchShown) view::ResetDumpColours();
  search::MatchOffset = static_cast<uint16_t>(offset);
  search::SearchPattern.assign(
      1, static_cast<char>(sectors::SectorBuffer[static_cast<size_t>(offset)]));
  search::MatchShown = true;
  search::HighlightMatch();
  // A repeat search has nothing to search, as after Shift-F4.
  search::SearchPattern.clear();
  search::PatternFromText = false;
  const int64_t absolute = sectors::CurrentSector * int64_t{sectors::SectorSize} + offset;
  view::ShowNotice("Byte " + Trimmed(view::NumberText16(static_cast<uint16_t>(offset))) +
                       " of sector " + Trimmed(view::NumberText64(sectors::CurrentSector)) +
                       ":  Abs. " + Trimmed(view::NumberText64(absolute)),
                   2);
}

}  // namespace dialogs

/*
 * Runs one small dialog per command, turns the typed text into a number, and reads or repaints the
 * dump from it. The two seeks share StartSectorText, which SeekSector leaves as its next default
 * and SeekOffset empties. SeekOffset clears the pattern at its end but not MatchOffset or
 * MatchShown, which mark the byte it went to.
 */
#include "dialogs/seek_commands.h"

#include "dialogs/seek_dialog.h"
#include "search/highlight.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "view/current_sector.h"
#include "view/number_text.h"
#include "view/sector_fields.h"
#include "view/sector_view.h"

namespace dialogs {

void SeekSector() {
  ui::KeyCode key = AskInSeekDialog("SEEK a sector", "Sector number to seek: ", 45,
                                    view::SectorFieldLength(6), view::StartSectorText);
  if (key == ui::KeyEsc || view::StartSectorText.empty()) return;
  view::ReadSectorAt(view::TypedSector(view::StartSectorText));
  view::DrawSector();
}

void SeekOffset() {
  view::StartSectorText.clear();
  ui::KeyCode key = AskInSeekDialog("SEEK Offset", "Byte offset to seek: ", 43,
                                    view::OffsetFieldLength(9), view::StartSectorText);
  if (key != ui::KeyEsc && !view::StartSectorText.empty()) {
    const int64_t offset = view::ParseNumber64(view::StartSectorText);
    // Offsets count from 0: with 512-byte sectors and LastSector 9, offset 5119 lies in sector 9
    // and 5120 is refused.
    if (offset >= 0 && offset / sectors::SectorSize <= sectors::LastSector) {
      view::ReadSectorAt(offset / sectors::SectorSize);
      search::MatchOffset = static_cast<uint16_t>(offset % sectors::SectorSize);
      // The pattern is the byte at the offset, so the sector must already be in the buffer.
      search::SearchPattern.assign(1,
                                   static_cast<char>(sectors::SectorBuffer[search::MatchOffset]));
      search::MatchShown = true;
      search::ShowMatch();
    }
  }
  // A repeat search right after has nothing to search.
  search::SearchPattern.clear();
  search::PatternFromText = false;
  view::StartSectorText.clear();
}

void ToggleRecordHighlight() {
  view::RecordHighlight = !view::RecordHighlight;
  if (!view::RecordHighlight) {
    view::ResetDumpColours();
    ui::SetCursorShape(0);
    return;
  }
  ui::KeyCode key =
      AskInSeekDialog("Highlight Records", "Enter Record Length:", 43, 4, view::RecordLengthText);
  // The low 16 bits, signed: 8000-FFFF typed in hex are no length.
  view::RecordLength =
      static_cast<int16_t>(static_cast<uint16_t>(view::ParseNumber(view::RecordLengthText)));
  // Esc or a length below 1 undoes the toggle made on entry; the redraw follows in either case.
  if (key == ui::KeyEsc || view::RecordLength < 1) view::RecordHighlight = false;
  view::DrawSector();
  ui::SetCursorShape(0);
}

}  // namespace dialogs

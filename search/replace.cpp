#include "search/replace.h"

#include <algorithm>
#include <array>

#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "edit/write_sector.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/sector_view.h"

namespace search {
namespace {

// "Replace <pattern> with <replacement>? (Y/N): ". Only an upper-case Y is
// a yes; y, N, Esc, any other key and any click are a no.
bool AskReplace() {
  using namespace config;
  const int n = static_cast<int>(ReplaceText.size());
  ui::OpenWindow(5, 10, 3, n + 16, RoleAttr(RoleSectorDialog), 1, "Replace Text",
                 RoleAttr(RoleFilename), true, true);
  ui::WriteMarked(6, 12, RoleAttr(RoleSectorDialog),
                  "Replace " + RoleEscape(RoleFilename) + ui::PlainCells(SearchPattern));
  ui::WriteMarked(7, 12, RoleAttr(RoleSectorDialog),
                  "with " + RoleEscape(RoleFilename) + ui::PlainCells(ReplaceText) +
                      RoleEscape(RoleSectorDialog) + "? (Y/N): ");
  ui::SetCursor(7, n + 25);
  ui::SetCursorShape(1);
  // No zone: a click is only a no.
  ui::ClearHotZones();
  ui::WaitRelease = true;
  ui::MouseShow();
  ui::KeyCode key = ui::WaitInput();
  ui::MouseHide();
  ui::CloseWindow();
  return key == 'Y';
}

}  // namespace

bool ReplacementWanted() {
  return ReplaceWanted && PatternFromText && !SearchPattern.empty() &&
         ReplaceText.size() == SearchPattern.size();
}

void ReplaceInBuffer() {
  std::copy(ReplaceText.begin(), ReplaceText.end(), sectors::SectorBuffer.begin() + MatchOffset);
}

ReplaceOutcome OfferReplacement() {
  ReplaceOutcome outcome = ReplaceOutcome::NotMade;
  if (AskReplace()) {
    std::array<uint8_t, sectors::SectorSize> before = sectors::SectorBuffer;
    ReplaceInBuffer();
    const edit::WriteOutcome written = edit::WriteSector();
    if (written == edit::WriteOutcome::Written) {
      view::DrawSector();
      view::ResetDumpColours();
      outcome = ReplaceOutcome::Made;
    } else if (written == edit::WriteOutcome::Declined) {
      // Not written: the buffer goes back to what the target holds, or a
      // later write of this sector would carry the declined bytes along.
      sectors::SectorBuffer = before;
      view::DrawSector();
    } else if (written == edit::WriteOutcome::Discarded) {
      // The sector had changed on disk: it was read again, and the scan
      // stops there, showing what the target holds now.
      view::DrawSector();
      outcome = ReplaceOutcome::WriteFailed;
    } else {
      // Reported by the write itself; the scan stops and shows the sector
      // as the target holds it.
      outcome = ReplaceOutcome::WriteFailed;
    }
  }
  ui::SetCursorShape(0);
  return outcome;
}

}  // namespace search

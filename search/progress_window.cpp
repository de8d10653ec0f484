/*
 * Shows the sought text in a window sized to fit it, and uses ProgressWindowOpen to know whether
 * that window still stands.
 */
#include "search/progress_window.h"

#include "config/colour_scheme.h"
#include "search/search_state.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/work_reads.h"

namespace search {

void OpenProgressWindow() {
  using namespace config;
  const int n = static_cast<int>(PatternText.size());
  // Moving left by half the width keeps it centred: 10 characters give column 26 and width 28.
  ui::OpenWindow(9, 39 - (n + 16) / 2, 2, n + 18, RoleAttr(RoleSectorDialog), 1, "", 0, true,
                 false);
  ui::WriteMarked(10, 40 - (n + 13) / 2, RoleAttr(RoleSectorDialog),
                  "Searching for " + RoleEscape(RoleFilename) + ui::PlainCells(PatternText));
  // Unreadable sectors are counted on the lower edge of the frame.
  view::StartWorkCount(11, 39 - (n + 16) / 2 + 2, RoleAttr(RoleFilename));
  ProgressWindowOpen = true;
}

void CloseProgressWindow() {
  // Makes a repeated call harmless to other windows.
  if (!ProgressWindowOpen) return;
  ui::CloseWindow();
  ProgressWindowOpen = false;
}

}  // namespace search

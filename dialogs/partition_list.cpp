/*
 * Lists the partitions of the disk's map in a window and goes to the first sector of the one
 * picked. A loop draws the visible rows, waits for a key and then moves the choice or leaves;
 * clicks come in as keys through the hot zones set for the rows. The result is false for an empty
 * list or after Esc, so the caller can tell whether the view moved.
 */
#include "dialogs/partition_list.h"

#include <algorithm>
#include <string>

#include "config/colour_scheme.h"
#include "dialogs/sector_moves.h"
#include "disklayout/sector_layout.h"
#include "ui/key_codes.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/screen_name.h"
#include "ui/windows.h"
#include "view/number_text.h"

namespace dialogs {
namespace {

constexpr int Top = 5, Left = 7, TextWidth = 62, Rows = 16;

std::string Right(const std::string& text, size_t width) {
  // For a text of blanks the search gives npos; min turns it into the size, so substr returns an
  // empty string and does not throw.
  std::string trimmed = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  return trimmed.size() >= width ? trimmed : std::string(width - trimmed.size(), ' ') + trimmed;
}

std::string Line(const disklayout::Partition& p) {
  std::string line = Right(std::to_string(p.number), 3) + "  " +
                     Right(view::NumberText64(p.first), 11) + " - " +
                     Right(view::NumberText64(p.last), 11) + "  " + p.typeName;
  if (!p.name.empty()) line += " \"" + ui::ScreenNameAsIs(p.name) + "\"";
  // Pads or cuts to the full width, so that a row drawn after scrolling covers the old one and a
  // long name stays inside the frame.
  line.resize(TextWidth, ' ');
  return line;
}

}  // namespace

bool ChoosePartition() {
  const std::vector<disklayout::Partition>& parts = disklayout::SectorLayout.Map.partitions;
  if (parts.empty()) return false;
  const uint8_t normal = config::RoleAttr(config::RoleHelpNormal);
  const uint8_t bright = config::RoleAttr(config::RoleHelpBright);
  const int shown = std::min<int>(Rows, static_cast<int>(parts.size()));
  int chosen = 0, top = 0;
  ui::OpenWindow(Top, Left, shown + 2, TextWidth + 3, normal, 1, "Partitions", bright, true, false);
  ui::WriteAt(Top + 1, Left + 2, bright, "  #  first sector  - last sector   type");
  for (;;) {
    // Scrolls no further than the choice needs: with 16 rows, choice 20 makes top at least 5, and
    // choice 3 makes it at most 3.
    top = std::clamp(top, std::max(0, chosen - shown + 1), chosen);
    ui::ClearHotZones();
    for (int i = 0; i < shown; ++i) {
      const int index = top + i;
      ui::WriteAt(Top + 2 + i, Left + 2, index == chosen ? bright : normal,
                  Line(parts[static_cast<size_t>(index)]));
      if (i < 9)
        ui::SetHotZone(i + 1, Top + 2 + i, Left + 1, Left + TextWidth + 2,
                       static_cast<ui::KeyCode>('1' + i), true);
    }
    ui::SetHotZone(10, Top + shown + 2, Left, Left + TextWidth + 3, ui::KeyEsc, true);
    const ui::KeyCode key = ReadWindowInput();
    int go = -1;
    if (key == ui::KeyEsc) break;
    if (key == ui::KeyUp) chosen = std::max(0, chosen - 1);
    if (key == ui::KeyDown) chosen = std::min(static_cast<int>(parts.size()) - 1, chosen + 1);
    if (key == ui::KeyEnter) go = chosen;
    // A digit counts visible rows, not partition numbers: with top at 5, key 3 takes index 7.
    // Digits past the last partition do nothing.
    if (key >= '1' && key <= '9' && top + key - '1' < static_cast<int>(parts.size()))
      go = top + key - '1';
    if (go >= 0) {
      ui::CloseWindow();
      GoToSector(parts[static_cast<size_t>(go)].first);
      return true;
    }
  }
  ui::CloseWindow();
  return false;
}

}  // namespace dialogs

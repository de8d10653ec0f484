/*
 * Serves one key in two states: with no comparison open it prompts for a name and opens it,
 * otherwise it asks what to do with the open one. Opening reports its outcome as an enum, and each
 * failure ends in a message with nothing redrawn. A successful open and a close both end in a full
 * redraw.
 */
#include "app/compare_target.h"

#include <string>

#include "app/app_state.h"
#include "app/start_screen.h"
#include "config/colour_scheme.h"
#include "dialogs/difference_map.h"
#include "dialogs/walk_progress.h"
#include "sectors/comparison.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/screen.h"
#include "ui/screen_name.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/difference_marks.h"
#include "view/feedback.h"
#include "view/main_frame.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace app {
namespace {

using config::RoleAttr;
using config::RoleEscape;

// Names can be far longer than a screen row, so the text is cut to 72 characters. After "Not
// found: ", which takes 11, that leaves 61 for the name.
void Tell(const std::string& text) {
  view::ShowMessage(text.substr(0, 72), RoleAttr(config::RoleEvenMain),
                    RoleAttr(config::RoleHeadingOdd), 3, 1);
}

std::string Shown(const std::string& name) {
  return view::DisplayName(ui::ScreenName(name));
}

// The sector is read again before it is drawn, so the picture rests on data fetched after the
// comparison was opened or closed.
void Redraw() {
  view::DrawMainFrame();
  view::ReadCurrentSector();
  view::DrawSector();
}

void OpenComparison() {
  ui::OpenWindow(10, 3, 4, 76, RoleAttr(config::RoleSectorDialog), 3, "Compare with",
                 RoleAttr(config::RoleFilename), true, true);
  ui::WriteMarked(12, 5, RoleAttr(config::RoleSectorDialog),
                  "File or disk (" + RoleEscape(config::RoleFilename) + "F2" +
                      RoleEscape(config::RoleSectorDialog) + ":dir):");
  // The name is edited in place in the shared state, so it survives a failed open and is there to
  // correct at the next prompt.
  const bool named = AskTargetName(12, 28, 48, ComparisonNameAsGiven);
  // Closed before the result is looked at, so that Esc leaves no window behind.
  ui::CloseWindow();
  if (!named) return;
  uint16_t code = 0;
  // Only Opened breaks out of the switch; the other results return after their message, so the
  // code below can count on an open comparison.
  switch (sectors::OpenComparisonByName(ComparisonNameAsGiven, code)) {
    case sectors::ComparisonOpen::NotFound:
      Tell("Not found: " + Shown(ComparisonNameAsGiven));
      return;
    case sectors::ComparisonOpen::NotFileOrDisk:
      Tell("Not a file or a disk: " + Shown(ComparisonNameAsGiven));
      return;
    case sectors::ComparisonOpen::AccessDenied:
      Tell("Access denied: " + Shown(ComparisonNameAsGiven));
      return;
    case sectors::ComparisonOpen::SameAsTarget:
      Tell("That is the target itself: there is nothing to compare");
      return;
    case sectors::ComparisonOpen::DriveLetter:
      Tell("Drives are not compared: give the device or the image of the drive");
      return;
    case sectors::ComparisonOpen::Opened:
      break;
  }
  Redraw();
  // Sector numbers start at 0, so the last one plus 1 is the count: 2879 means 2880 sectors.
  // LastSector is widened to 64 bits first, so the addition cannot overflow a narrower type.
  const int64_t other = sectors::OtherLastSector() + 1, shown = int64_t{sectors::LastSector} + 1;
  if (other != shown)
    Tell("Sizes differ: " + std::to_string(shown) + " sectors here, " + std::to_string(other) +
         " there; the rest of the longer differs");
}

void CloseOrSave() {
  ui::OpenWindow(9, 10, 7, 60, RoleAttr(config::RoleSectorDialog), 3, "Comparison",
                 RoleAttr(config::RoleFilename), true, true);
  ui::WriteAt(11, 12, RoleAttr(config::RoleSectorDialog),
              "Compared with " + Shown(sectors::Comparison.Other.name));
  // These switch colours inside a marked string: key before a letter to press, text to return to
  // the dialog's own colour.
  const std::string& key = RoleEscape(config::RoleFilename);
  const std::string& text = RoleEscape(config::RoleSectorDialog);
  ui::WriteMarked(12, 12, RoleAttr(config::RoleSectorDialog),
                  key + "C" + text + ": close the comparison  " + key + "Esc" + text + ": keep it");
  ui::WriteMarked(13, 12, RoleAttr(config::RoleSectorDialog),
                  "Save the differing sectors as a " + key + "M" + text + "ap (ddrescue)");
  ui::WriteMarked(14, 12, RoleAttr(config::RoleSectorDialog),
                  "  or as plain " + key + "R" + text + "anges of sector numbers");
  ui::KeyCode answer = 0;
  do {
    answer = ui::ReadKeyCode();
    // Lets small letters answer too: 'c' is 99, and 99 - 32 is 67, 'C'. Extended keys are 256 and
    // up, outside this range, so they pass unchanged and cannot turn into a letter.
    if (answer >= 'a' && answer <= 'z') answer = static_cast<ui::KeyCode>(answer - 32);
  } while (answer != 'C' && answer != 'M' && answer != 'R' && answer != ui::KeyEsc);
  ui::CloseWindow();
  if (answer == 'C') {
    // Marks first, then the comparison, then the redraw, which so works with both already gone.
    // Esc matches no branch and changes nothing.
    view::ClearDifferences();
    sectors::CloseComparison();
    Redraw();
  } else if (answer == 'M' || answer == 'R') {
    dialogs::SaveDifferenceMap(answer == 'M' ? dialogs::MapForm::Ddrescue
                                             : dialogs::MapForm::Ranges);
  }
}

}  // namespace

void CompareTarget() {
  if (sectors::Comparison.Open)
    CloseOrSave();
  else
    OpenComparison();
}

}  // namespace app

/*
 * Shows the set of unreadable sectors as a scrolling list and runs the commands on it.
 * BadSectorsWindow loops: DrawContents paints, and HandleKey turns a key into a scroll step, a
 * save or an After value. Actions that change the main screen run once the window is closed; a
 * retry, load or clear then opens it again, while going to the next bad sector ends it. Window
 * keeps the scroll position and the last mapfile name between calls, until ResetBadSectorsWindow.
 */
#include "dialogs/bad_sectors_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/colour_scheme.h"
#include "sectors/bad_sector_map.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace dialogs {
namespace {

using config::RoleAttr;
using config::RoleEscape;
using config::RoleFilename;
using config::RoleSectorDialog;

constexpr int Top = 3, Left = 12, Height = 19, Width = 56;
// The list takes rows 7-16 and row 17 shows the scroll position. The two key lines stand at
// KeysRow + 1 and KeysRow + 2, which are rows 19 and 20.
constexpr int CountRow = Top + 2, ListRow = Top + 4, ListRows = 10;
constexpr int KeysRow = ListRow + ListRows + 1;
constexpr int NameFieldWidth = 30, NameCapacity = 255;

struct WindowState {
  int firstShown = 0;       // the first range in the list's view
  std::string lastMapName;  // what the name field offers next time
};

WindowState Window;

// Goes back to the dialog's colour after the key name, so the pieces can be joined with plain text
// in one WriteMarked call.
std::string Key(const std::string& key) {
  return RoleEscape(RoleFilename) + key + RoleEscape(RoleSectorDialog);
}

std::string Plural(int64_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void Message(const std::string& text) {
  view::ShowMessage(text, RoleAttr(config::RoleEvenMain), RoleAttr(config::RoleHeadingOdd), 3, 0);
}

void DrawContents() {
  const uint8_t attr = RoleAttr(RoleSectorDialog);
  const std::vector<sectors::BadSectorRange> ranges = sectors::BadSectorRanges();
  // Blanks rows 5-17, from the count to the scroll position, so a shorter list leaves nothing of
  // the one drawn before.
  ui::FillArea(CountRow, Left + 2, ListRows + 3, Width - 3, attr, ' ');
  const int64_t count = sectors::BadSectorCount();
  ui::WriteAt(CountRow, Left + 3, attr,
              count == 0 ? std::string("No sector is known to be unreadable.")
                         : Plural(count, "sector") + " unreadable, in " +
                               Plural(static_cast<int64_t>(ranges.size()), "range") + ":");
  // HandleKey moves firstShown without limits, and the set may have shrunk, so it is pulled back
  // into 0..most before use. With 25 ranges most is 15: End sets 25, which becomes 15, and ranges
  // 16-25 are shown.
  const int most = std::max(0, static_cast<int>(ranges.size()) - ListRows);
  Window.firstShown = std::clamp(Window.firstShown, 0, most);
  for (int row = 0; row < ListRows; ++row) {
    const size_t k = static_cast<size_t>(Window.firstShown + row);
    if (k >= ranges.size()) break;
    const sectors::BadSectorRange& r = ranges[k];
    std::string line = std::to_string(r.first);
    if (r.last != r.first) line += " - " + std::to_string(r.last);
    // Pads to 24 characters so the sector numbers end in one column: "5 - 9" gets 19 blanks. The
    // comparison comes before the subtraction because size_t has no negative values, and a longer
    // line would otherwise ask for a huge count.
    line.insert(0, std::max<size_t>(0, 24 > line.size() ? 24 - line.size() : 0), ' ');
    // Both ends belong to the range, hence the + 1: 5 - 9 is 5 sectors.
    line += "  (" + Plural(r.last - r.first + 1, "sector") + ")";
    ui::WriteAt(ListRow + row, Left + 3, RoleAttr(RoleFilename), line);
  }
  if (most > 0) {
    // Written only when the ranges do not fit in the list. The column is counted back from the
    // right edge, so the text ends at column 65 whatever its length.
    const std::string more = "Up/Down: " + std::to_string(Window.firstShown + 1) + "-" +
                             std::to_string(std::min<int>(Window.firstShown + ListRows,
                                                          static_cast<int>(ranges.size()))) +
                             " of " + std::to_string(ranges.size());
    ui::WriteAt(ListRow + ListRows, Left + Width - 2 - static_cast<int>(more.size()), attr, more);
  }
  ui::WriteMarked(KeysRow + 1, Left + 3, attr,
                  Key("N") + " next bad sector   " + Key("R") + " read this sector again");
  ui::WriteMarked(KeysRow + 2, Left + 3, attr,
                  Key("S") + "ave map   " + Key("L") + "oad map   " + Key("C") + "lear   " +
                      Key("Esc") + " close");
}

// The mapfile's name, offered from the last one used or DEXLON_MAPFILE;
// false on Esc or when left empty.
bool AskMapName(const char* title, std::string& name) {
  if (Window.lastMapName.empty()) Window.lastMapName = sectors::SettingMapPath();
  name = Window.lastMapName;
  ui::OpenWindow(9, 8, 4, 64, RoleAttr(RoleSectorDialog), 3, title, RoleAttr(RoleFilename), true,
                 true);
  ui::WriteMarked(11, 10, RoleAttr(RoleSectorDialog), "Mapfile (" + Key("Esc") + " to cancel):");
  ui::KeyCode key = 0;
  ui::InputFieldScrolled(11, 39, NameFieldWidth, NameCapacity, RoleAttr(RoleFilename), name, key);
  ui::CloseWindow();
  if (key == ui::KeyEsc || name.empty()) return false;
  // A cancelled or emptied field does not get here, so the earlier name is still offered. The name
  // is kept before the save or load is tried, so one that fails comes up again to be corrected.
  Window.lastMapName = name;
  return true;
}

void SaveMap() {
  std::string name;
  if (!AskMapName("Save the Bad Sectors", name)) return;
  const platform::WriteFault fault = sectors::SaveBadSectorMap(name);
  if (fault == platform::WriteFault::None)
    Message("Map saved: " + Plural(sectors::BadSectorCount(), "bad sector"));
  else
    Message("Map NOT saved: " + platform::WriteFaultText(fault));
}

bool LoadMap() {
  std::string name;
  if (!AskMapName("Load Bad Sectors", name)) return false;
  const sectors::MapLoadResult result = sectors::LoadBadSectorMap(name);
  // The result tells the caller whether the current sector has to be shown again; a cancelled or
  // failed load changes nothing on the main screen.
  const bool loaded = result.result == sectors::MapLoad::Loaded;
  if (loaded)
    Message("Map loaded: " + Plural(sectors::BadSectorCount(), "bad sector"));
  else
    Message(sectors::MapLoadText(result) + ": nothing loaded");
  return loaded;
}

bool ClearSet() {
  ui::OpenWindow(10, 18, 4, 44, RoleAttr(RoleSectorDialog), 3, "", 0, true, true);
  ui::WriteMarked(12, 21, RoleAttr(RoleSectorDialog),
                  "Forget every bad sector? (" + Key("Y") + "/" + Key("N") + "):");
  ui::SetCursor(12, 57);
  ui::SetCursorShape(1);
  const ui::KeyCode answer = ui::ReadKeyCode();
  ui::SetCursorShape(0);
  ui::CloseWindow();
  // Any key other than Y counts as no, Enter and Esc included.
  if (answer != 'y' && answer != 'Y') return false;
  sectors::ClearBadSectors();
  return true;
}

// After the window: the next bad sector becomes the current one.
void GoNextBadSector() {
  // The search begins one past the current sector, so a bad sector that is already current is not
  // found again. The sum is made in 64 bits. A result below zero or past LastSector counts as none
  // and only clicks.
  const int64_t next = sectors::NextBadSector(int64_t{sectors::CurrentSector} + 1);
  if (next < 0 || next > sectors::LastSector) {
    view::Click();
    return;
  }
  view::ReadSectorAt(next);
  view::DrawSector();
}

void RetrySector() {
  // A LastSector below zero means there is no sector to read again.
  if (sectors::LastSector < 0) {
    view::Click();
    return;
  }
  const sectors::SectorRead read = sectors::RetryCurrentSector();
  // Drawn whatever the outcome, and before the message, so the message appears over the new state
  // of the sector.
  view::DrawStatusLine();
  view::DrawSector();
  const std::string number = std::to_string(sectors::CurrentSector);
  if (read.status == sectors::ReadStatus::Ok)
    Message("Sector " + number + " reads");
  else if (read.fault == platform::ReadFault::DriveGone)
    Message("Drive not ready");
  else
    Message("Sector " + number + " is still unreadable");
}

// What a key asks for once the window is closed (the main screen below
// changes: the window is opened again afterwards, except after N).
enum class After { Nothing, Close, NextBad, Retry, Load, Clear };

After HandleKey(ui::KeyCode key) {
  switch (key) {
    case ui::KeyUp:
      --Window.firstShown;
      return After::Nothing;
    case ui::KeyDown:
      ++Window.firstShown;
      return After::Nothing;
    case ui::KeyPgUp:
      Window.firstShown -= ListRows;
      return After::Nothing;
    case ui::KeyPgDn:
      Window.firstShown += ListRows;
      return After::Nothing;
    case ui::KeyHome:
      Window.firstShown = 0;
      return After::Nothing;
    case ui::KeyEnd:
      Window.firstShown = static_cast<int>(sectors::BadSectorRanges().size());
      return After::Nothing;
    case 'n':
    case 'N':
      return After::NextBad;
    case 'r':
    case 'R':
      return After::Retry;
    case 's':
    case 'S':
      // Saving needs no change of the main screen, so it runs over the open window; Nothing then
      // has the contents drawn again.
      SaveMap();
      return After::Nothing;
    case 'l':
    case 'L':
      return After::Load;
    case 'c':
    case 'C':
      return After::Clear;
    case ui::KeyEsc:
      return After::Close;
    default:
      return After::Nothing;
  }
}

// The current sector again after the set changed under it: a sector that
// left the set is read, one that joined it is shown as unreadable.
void ShowSetChange() {
  view::ReadCurrentSector();
  view::DrawSector();
}

}  // namespace

void BadSectorsWindow() {
  for (;;) {
    ui::OpenWindow(Top, Left, Height, Width, RoleAttr(RoleSectorDialog), 3, "Bad Sectors",
                   RoleAttr(RoleFilename), true, true);
    After after = After::Nothing;
    // Nothing keeps the window open and draws it afresh, which is also how a scroll step becomes
    // visible. The loop ends only with another value, so the Nothing case below just completes the
    // switch.
    while (after == After::Nothing) {
      DrawContents();
      after = HandleKey(ui::ReadKeyCode());
    }
    ui::CloseWindow();
    switch (after) {
      case After::Close:
      case After::Nothing:
        return;
      case After::NextBad:
        GoNextBadSector();
        return;
      case After::Retry:
        RetrySector();
        break;
      case After::Load:
        if (LoadMap()) ShowSetChange();
        break;
      case After::Clear:
        if (ClearSet()) ShowSetChange();
        break;
    }
  }
}

void ResetBadSectorsWindow() {
  Window = {};
}

}  // namespace dialogs

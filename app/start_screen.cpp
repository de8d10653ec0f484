#include "app/start_screen.h"

#include "app/startup.h"
#include "config/colour_scheme.h"
#include "sectors/sector_source.h"
#include "ui/file_selector.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/key_bars.h"
#include "view/sector_view.h"

namespace app {

// Drawn with the full block (DBh) and the half blocks (DCh lower, DFh upper).
const std::array<std::string, 6> StartLogo = {
    "\xDB\xDB\xDB\xDB\xDB\xDB\xDC  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB \xDB\xDB    \xDB\xDB "
    "\xDB\xDB       \xDC\xDB\xDB\xDB\xDB\xDB\xDB\xDC \xDB\xDB\xDB   \xDB\xDB",
    "\xDB\xDB   \xDF\xDB\xDB \xDB\xDB       \xDF\xDB\xDB  \xDB\xDB\xDF \xDB\xDB       \xDB\xDB    "
    "\xDB\xDB \xDB\xDB\xDB\xDB  \xDB\xDB",
    "\xDB\xDB    \xDB\xDB \xDB\xDB\xDB\xDB\xDB\xDB     \xDB\xDB\xDB\xDB   \xDB\xDB       \xDB\xDB  "
    "  "
    "\xDB\xDB \xDB\xDB \xDB\xDB \xDB\xDB",
    "\xDB\xDB    \xDB\xDB \xDB\xDB         \xDB\xDB\xDB\xDB   \xDB\xDB       \xDB\xDB    \xDB\xDB "
    "\xDB\xDB  \xDB\xDB\xDB\xDB",
    "\xDB\xDB   \xDC\xDB\xDB \xDB\xDB       \xDC\xDB\xDB  \xDB\xDB\xDC \xDB\xDB       \xDB\xDB    "
    "\xDB\xDB \xDB\xDB   \xDB\xDB\xDB",
    "\xDB\xDB\xDB\xDB\xDB\xDB\xDF  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB \xDB\xDB    \xDB\xDB "
    "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB \xDF\xDB\xDB\xDB\xDB\xDB\xDB\xDF \xDB\xDB    \xDB\xDB",
};

namespace {

using ui::KeyEsc;
using ui::KeyF10;
using ui::KeyF2;

// The prompt's field: 34 cells from column 41 of row 12. It holds names
// longer than it shows (paths on this platform often are) and scrolls.
constexpr int FieldRow = 12, FieldCol = 41, FieldWidth = 34, NameCapacity = 255;

uint8_t Role(int role) {
  return config::RoleAttr(role);
}

const std::string& Escape(int role) {
  return config::RoleEscape(role);
}

// The labels of the screen answer clicks: F10 shows the editing keys, Esc
// leaves, F2 opens the file selector.
void InstallStartZones() {
  ui::ClearHotZones();
  ui::SetHotZone(1, 11, 67, 74, KeyF10, true);
  ui::SetHotZone(2, 12, 24, 31, KeyEsc, true);
  ui::SetHotZone(3, 12, 33, 38, KeyF2, true);
}

void DrawStartScreen() {
  using namespace config;
  ui::FillArea(1, 1, 25, 80, Role(RoleHeadingOdd), 0xB0);
  ui::SetCursorShape(0);
  ui::DrawBox(2, 5, 11, 71, Role(RoleSectorDialog), 1, true);
  for (int i = 0; i < static_cast<int>(StartLogo.size()); ++i)
    ui::WriteAt(3 + i, 14, Role(RoleFilename), StartLogo[i]);
  ui::WriteMarked(11, 67, Role(RoleFilename), "F10" + Escape(RoleSectorDialog) + ":Help");
  ui::WriteMarked(12, 7, Role(RoleSectorDialog),
                  "Enter file/disk (" + Escape(RoleFilename) + "Esc" + Escape(RoleSectorDialog) +
                      ":exit " + Escape(RoleFilename) + "F2" + Escape(RoleSectorDialog) + ":dir):");
}

bool HasWildcard(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

// Reads a name: typed, or chosen with the file selector (F2, an empty field,
// or a name with wildcards, which becomes the mask). The field holds the
// name in the case it was typed, also after a failed open: upper-cased, it
// could name another file of the same letters.
void ReadTargetName() {
  if (!AskTargetName(FieldRow, FieldCol, FieldWidth, sectors::TargetNameAsGiven)) Shutdown();
}

void ShowFailure(const std::string& text) {
  view::ShowMessage(text, Role(config::RoleEvenMain), Role(config::RoleHeadingOdd), 3, 3);
}

}  // namespace

bool AskTargetName(int row, int col, int width, std::string& name) {
  do {
    ui::KeyCode key = 0;
    ui::InputFieldScrolled(row, col, width, NameCapacity, Role(config::RoleFilename), name, key);
    if (key == KeyEsc) return false;
    if (name.empty() || key == KeyF2) name = "*.*";
    if (HasWildcard(name)) name = ui::FileSelector(4, 45, name, Role(config::RoleHelpBright));
  } while (name.empty());
  return true;
}

void AskTarget() {
  InstallStartZones();
  sectors::OpenResult result;
  do {
    DrawStartScreen();
    ReadTargetName();
    result = sectors::OpenTargetByName(sectors::TargetNameAsGiven);
    if (result != sectors::OpenResult::Opened) ReportOpenFailure(result);
  } while (result != sectors::OpenResult::Opened);
  ui::ClearHotZones();
}

void ReportOpenFailure(sectors::OpenResult result) {
  switch (result) {
    case sectors::OpenResult::ReadOnly:
      ShowFailure("That is a Read-Only file!");
      break;
    case sectors::OpenResult::AccessDenied:
      ShowFailure("Access denied:  try again!");
      break;
    case sectors::OpenResult::NotFound:
      ShowFailure("File not found:  try again!");
      break;
    case sectors::OpenResult::NotFileOrDisk:
      ShowFailure("Not a file or a disk:  try again!");
      break;
    case sectors::OpenResult::InvalidDrive:
      if (sectors::DiskError != 0)
        ui::DosErrorMessage(sectors::DiskError, Role(config::RoleFilename));
      ShowFailure("Invalid disk letter:  try again!");
      break;
    case sectors::OpenResult::Opened:
      break;
  }
}

void NewTarget() {
  BeginEditing();
  view::DrawReadKeyBar();
  view::ReadCurrentSector();
  view::DrawSector();
}

}  // namespace app

#include "recovery/open_recovery.h"

#include <algorithm>
#include <limits>

#include "config/colour_scheme.h"
#include "platform/clock.h"
#include "platform/dos_errors.h"
#include "platform/upper_case.h"
#include "recovery/record_file.h"
#include "recovery/recovery_state.h"
#include "recovery/shown_name.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/feedback.h"
#include "view/main_frame.h"

namespace recovery {
namespace {

using config::RoleAttr;
using config::RoleEscape;
using config::RoleFilename;
using config::RoleSectorDialog;

// The name field shows 20 cells and holds a path of up to 255 characters.
constexpr int NameFieldWidth = 20, NameCapacity = 255;
// The widest question whose window and shadow stay on the screen.
constexpr int WidestQuestion = 70;
constexpr uint16_t ScanA = 30, ScanO = 24, ScanEsc = 1;

std::string Highlighted(const std::string& letter) {
  return RoleEscape(RoleFilename) + letter + RoleEscape(RoleSectorDialog);
}

// The name window; false on Esc. A name left empty is asked for again.
bool AskRecoveryName() {
  ui::KeyCode key = 0;
  do {
    ui::OpenWindow(7, 4, 4, 72, RoleAttr(RoleSectorDialog), 3, "Open a Recovery File",
                   RoleAttr(RoleFilename), true, true);
    ui::WriteMarked(9, 6, RoleAttr(RoleSectorDialog),
                    "File to use for saving (" + Highlighted("Esc") + " to close):");
    ui::InputFieldScrolled(9, 45, NameFieldWidth, NameCapacity, RoleAttr(RoleFilename),
                           RecoveryNameAsGiven, key);
    ui::CloseWindow();
  } while (RecoveryNameAsGiven.empty() && key != ui::KeyEsc);
  return key != ui::KeyEsc;
}

// An existing file: append after its end (a last partial record is kept:
// the records then start after it), or write it over from record 0 (it
// keeps its length; records past the last one written keep their
// contents); Esc opens nothing. Known by the scan code, so Shift, Ctrl or
// Alt with the letter count the same. False on Esc.
bool AskAppendOrOverwrite(platform::FileHandle handle) {
  ui::OpenWindow(10, 15, 4, 50, RoleAttr(RoleSectorDialog), 3, "", 0, true, true);
  view::Beep(1);
  ui::WriteMarked(12, 18, RoleAttr(RoleSectorDialog),
                  "File found:  <" + Highlighted("A") + ">ppend or <" + Highlighted("O") +
                      ">verwrite? (" + Highlighted("A") + "/" + Highlighted("O") + "):");
  ui::SetCursor(12, 63);
  ui::SetCursorShape(1);
  uint16_t scan = 0, ascii = 0;
  do ui::ReadKeyRaw(scan, ascii);
  while (scan != ScanA && scan != ScanO && scan != ScanEsc);
  ui::SetCursorShape(0);
  ui::CloseWindow();
  if (scan == ScanEsc) return false;
  int64_t origin = 0;
  if (scan == ScanA) {
    int64_t size = 0;
    if (platform::DosFileSize(handle, size) == platform::dos::Ok) origin = size % RecordSize;
    RecordCounter = std::min(WholeRecords(handle) - 1, HighestRecord);
  }
  TakeRecoveryFile(handle, origin);
  return true;
}

void ShowRefusal(const std::string& text) {
  view::ShowMessage(text, RoleAttr(config::RoleEvenMain), RoleAttr(config::RoleHeadingOdd), 3, 3);
}

void AskAndOpen() {
  for (;;) {
    if (!AskRecoveryName()) return;
    RecoveryName = platform::UpperCased(RecoveryNameAsGiven);
    RecordCounter = -1;
    NamedFile file = OpenRecordFileByName(RecoveryNameAsGiven);
    switch (file.use) {
      case NameUse::Existing:
        if (!AskAppendOrOverwrite(file.handle)) {
          platform::DosClose(file.handle);
          return;
        }
        break;
      case NameUse::Created:
        TakeRecoveryFile(file.handle, 0);
        break;
      case NameUse::IsTarget:
        // Append would copy the target into itself, Overwrite would write
        // it from sector 0 on without the question a sector write asks.
        ShowRefusal("Cannot save into the file/disk being edited!");
        continue;
      case NameUse::IsJournal:
        // One record there would make every write of the run lost to --undo.
        ShowRefusal("Cannot save into this run's write journal!");
        continue;
      case NameUse::NotPlainFile:
        ShowRefusal("Not a plain file:  cannot save there!");
        continue;
      case NameUse::Unusable:
        continue;
    }
    RecoveryOpen = true;
    view::SetRecoveryIndicator(true);
    return;
  }
}

}  // namespace

bool AskYesNo(const std::string& question) {
  const int w = ui::VisibleLength(question);
  ui::OpenWindow(9, 37 - w / 2, 2, w + 8, RoleAttr(RoleFilename), 1,
                 "Y" + RoleEscape(RoleSectorDialog) + "es or " + Highlighted("N") + "o",
                 RoleAttr(RoleFilename), true, true);
  ui::WriteMarked(10, 40 - w / 2, RoleAttr(RoleSectorDialog), question);
  ui::SetCursorShape(1);
  ui::SetCursor(10, w / 2 + 41);
  ui::KeyCode key = ui::ReadKeyCode();
  const bool yes = key == 'Y' || key == 'y';
  ui::WriteAt(10, w / 2 + 41, RoleAttr(RoleSectorDialog), yes ? "Yes" : "No");
  ui::SetCursorShape(0);
  platform::Delay(150);
  ui::CloseWindow();
  return yes;
}

void OpenOrCloseRecovery() {
  if (RecoveryOpen) {
    const std::string start = "Do you want to close ";
    const std::string end = "? (" + Highlighted("Y") + "/" + Highlighted("N") + "):";
    const int room = WidestQuestion - static_cast<int>(start.size()) - ui::VisibleLength(end);
    if (AskYesNo(start + ui::PlainCells(ShownName(room)) + end)) CloseRecoveryFile();
  } else {
    AskAndOpen();
  }
  view::DrawRecoveryIndicator();
}

}  // namespace recovery

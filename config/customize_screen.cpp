#include "config/customize_screen.h"

#include "config/colour_sample.h"
#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "config/customize_state.h"
#include "config/customize_texts.h"
#include "config/executable_prompt.h"
#include "config/settings_list.h"

#include <string>

#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace config {
namespace {

constexpr uint8_t WindowAttr = 0x0E, TitleAttr = 0x0F;
constexpr uint8_t ChooseAttr = 0x70;
constexpr int ChooseQuestionRow = 10, ChooseQuestionCol = 14, ChooseAnswerCol = 66;
// Errors of the executable show in a fixed colour: the colours in use are
// the ones being edited, and could be anything.
constexpr uint8_t ErrorAttr = 0x4F;

void DrawKeyBar() {
  const std::string& normal = RoleEscape(RoleHelpNormal);
  const std::string& bright = RoleEscape(RoleHelpBright);
  ui::WriteMarkedCentred(25, RoleAttr(RoleHelpNormal),
                         KeyBarStart + bright + "Esc" + normal + KeyBarDone + bright + "F3" +
                             normal + KeyBarMonochrome + bright + "F4" + normal + KeyBarColour +
                             bright + "F5" + normal + KeyBarRead);
}

enum class Choice { Save, Quit, Back };

Choice ReadChoice() {
  for (;;) {
    ui::SetCursor(ChooseQuestionRow, ChooseAnswerCol);
    const ui::KeyCode key = ui::ReadKeyCode();
    if (key == 'S' || key == 's') return Choice::Save;
    if (key == 'Q' || key == 'q') return Choice::Quit;
    if (key == ui::KeyEsc) return Choice::Back;
  }
}

// A save's outcome the DOS codes cannot tell (what a copy could not keep,
// hard links left with the old settings), for 5 seconds or until a key,
// which only ends it.
void ShowSaveNotice(const char* title, const std::string& text) {
  const std::string shown = text.substr(0, 72);
  const int n = static_cast<int>(shown.size());
  ui::OpenWindow(13, 38 - n / 2, 4, n + 4, ErrorAttr, 3, title, ErrorAttr, true, true);
  ui::WriteAt(15, 40 - n / 2, ErrorAttr, ui::PlainCells(shown));
  ui::PauseUntilKey(5);
  if (ui::KeyWaiting()) ui::ReadKeyCode();
  ui::CloseWindow();
}

// What a save did, for 2 seconds or until a key, which stays for the
// screen the program goes back to.
void ShowSaved(const std::string& path) {
  std::string shown = "Settings saved in " + path;
  if (shown.size() > 72) shown = "Settings saved in ..." + path.substr(path.size() - 51);
  const int n = static_cast<int>(shown.size());
  ui::OpenWindow(13, 38 - n / 2, 4, n + 4, ChooseAttr, 3, SavedTitle, ChooseAttr, true, true);
  ui::WriteAt(15, 40 - n / 2, ChooseAttr, ui::PlainCells(shown));
  ui::PauseUntilKey(2);
  ui::CloseWindow();
}

// The "Choose One:" box. A save that fails is told, nothing on disk has
// changed, and the box asks again: the user may try once more, leave with
// the changes in use for this run, or go back.
Choice AskWhatNext() {
  ui::SetCursorShape(1);
  ui::OpenWindow(8, 12, 4, 58, ChooseAttr, 3, ChooseTitle, ChooseAttr, true, true);
  ui::WriteAt(ChooseQuestionRow, ChooseQuestionCol, ChooseAttr, ChooseQuestion);
  Choice choice;
  for (;;) {
    choice = ReadChoice();
    if (choice != Choice::Save) break;
    const uint16_t code = SaveEditedSettings();
    const platform::ExecutableStore& store = Customize.Executable;
    if (code != 0 && !store.refusal.empty()) {
      ShowSaveNotice(NotSavedTitle, store.refusal);
      continue;
    }
    if (ui::DosErrorMessage(code, ErrorAttr)) {
      if (store.otherLinks > 0)
        ShowSaveNotice(SavedTitle,
                       OtherLinksBefore + std::to_string(store.otherLinks) + OtherLinksAfter);
      else
        ShowSaved(store.path);
      choice = Choice::Quit;
      break;
    }
  }
  ui::CloseWindow();
  return choice;
}

// Every pass begins from the record in the file, so going back drops the
// changes not saved. A record that cannot be read again is told, and the
// pass goes on with the one read before.
void EditUntilLeft() {
  do {
    ui::DosErrorMessage(ReadStoredRecord(), ErrorAttr);
    UseStoredSettings();
    DrawEditedSettings();
    EditSettingsList();
  } while (AskWhatNext() == Choice::Back);
}

// The edited settings stay in use for the rest of the run, saved or not.
void KeepEditedSettings() {
  uint8_t* record = ConfigRecord();
  for (int role = 1; role <= ColourRoleCount; ++role)
    record[RecordSavedColourTable + role - 1] = RoleAttr(role);
  ui::SetCursorShape(0);
  for (int i = 0; i < OptionCount; ++i) record[i] = EditedOptions[i] ? 1 : 0;
  ConfirmWrites = EditedOptions[RecordConfirmWrites];
  ExitWithoutConfirm = EditedOptions[RecordExitWithoutConfirm];
  HexValues = EditedOptions[RecordHexValues];
  InternationalChars = EditedOptions[RecordInternationalChars];
}

}  // namespace

void CustomizeScreen() {
  // Keys only: the zones of the screen underneath must not answer clicks.
  ui::ClearHotZones();
  ui::OpenWindow(1, 1, 24, 79, WindowAttr, 3, CustomizeTitle, TitleAttr, false, false);
  if (!OpenExecutableOrAsk()) {
    ui::CloseWindow();
    return;
  }
  DrawOptionLabels();
  DrawKeyBar();
  EditUntilLeft();
  CloseExecutable();
  KeepEditedSettings();
  ui::CloseWindow();
}

}  // namespace config

// The prompt of every dialog, and its "Editing Keys" help window.
#include <array>

#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/windows.h"

namespace ui {

// Shared by every field, so a flag set here for one prompt stays in force for the next until it is
// cleared.
LineEditorState LineEditor;

void SetHelpAttrs(uint8_t normal, uint8_t bright) {
  HelpNormalAttr = normal;
  HelpBrightAttr = bright;
}

void ResetLineEditor() {
  LineEditor = {};
}

namespace {

constexpr uint8_t FieldAttr = 0x70;

// Opens the help with its top row at helpRow. Key names are right-aligned in
// 11 cells from column 40, so every colon falls in column 51.
void OpenEditingKeysHelp(int helpRow) {
  const std::string normal = AttrEscape(HelpNormalAttr);
  const std::string bright = AttrEscape(HelpBrightAttr);
  const std::array<std::string, 7> lines = {
      "         CR" + bright + ": Accept",
      "       Home" + bright + ": Beginning of line",
      "        Esc" + bright + ": Exit",
      "     Ctrl-E" + bright + ": Clear entry",
      "        End" + bright + ": End of line",
      "Bksp" + bright + "/" + normal + "Delete" + bright + ": Delete characters",
      "     Insert" + bright + ": Ins./Overtype",
  };
  // Height 8 puts the frame on helpRow and helpRow + 8, leaving exactly seven rows between for the
  // seven lines.
  OpenWindow(helpRow, 38, 8, 37, HelpBrightAttr, 1, "Editing Keys", HelpNormalAttr, true, true);
  for (int n = 1; n <= static_cast<int>(lines.size()); ++n)
    WriteMarked(helpRow + n, 40, HelpNormalAttr, lines[n - 1]);
}

}  // namespace

void InputFieldScrolled(int row, int col, int width, int maxLen, uint8_t doneAttr, std::string& s,
                        KeyCode& key) {
  // The help must not cover the field: for row 14 it takes rows 15-23, for row 15 it takes rows
  // 5-13.
  const int helpRow = row > 14 ? 5 : 15;
  bool helpShown = false;
  // F10 toggles the help and any other key outside the three that end the loop is ignored; each
  // new pass edits the same s, so text typed so far is kept.
  do {
    key = EditLineScrolled(row, col, width, FieldAttr, doneAttr, s, maxLen, true, false);
    if (key == KeyF10) {
      if (helpShown) {
        CloseWindow();
      } else {
        OpenEditingKeysHelp(helpRow);
      }
      helpShown = !helpShown;
    }
  } while (key != KeyEnter && key != KeyEsc && key != KeyF2);
  // Leaving with the help open would make the caller's next CloseWindow remove the help instead of
  // its own window.
  if (helpShown) CloseWindow();
  // Redraws from the start of the text: with width 20 and 30 characters entered, the first 20 are
  // shown.
  WriteAt(row, col, doneAttr, s.substr(0, width));
  SetCursorShape(0);
}

void InputField(int row, int col, int maxLen, uint8_t doneAttr, std::string& s, KeyCode& key) {
  // Width equals maxLen, so the longest entry fits without scrolling.
  InputFieldScrolled(row, col, maxLen, maxLen, doneAttr, s, key);
}

void InputFieldOfBytes(int row, int col, int maxLen, uint8_t doneAttr, std::string& s,
                       KeyCode& key) {
  LineEditor.TakesGlyphBytes = true;
  InputField(row, col, maxLen, doneAttr, s, key);
  LineEditor.TakesGlyphBytes = false;
}

}  // namespace ui

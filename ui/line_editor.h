// The one-line editor through which every text and number is typed, the
// prompt that dialogs call (with its "Editing Keys" help on F10), and the
// window that explains a DOS or disk error code in words.
#pragma once

#include <cstdint>
#include <string>

#include "ui/screen.h"

namespace ui {

// The two attributes of the "Editing Keys" help: HelpNormalAttr for its title
// and key names, HelpBrightAttr for its box and the descriptions. The toolkit
// knows no colour roles, so the program sets them whenever its colours change.
struct LineEditorState {
  uint8_t HelpNormalAttr = 0x1B;
  uint8_t HelpBrightAttr = 0x1E;
  bool TakesGlyphBytes = false;  // the field being edited takes bytes 128-255
  bool operator==(const LineEditorState&) const = default;
};

extern LineEditorState LineEditor;

inline uint8_t& HelpNormalAttr = LineEditor.HelpNormalAttr;
inline uint8_t& HelpBrightAttr = LineEditor.HelpBrightAttr;
void SetHelpAttrs(uint8_t normal, uint8_t bright);

// Puts the help attributes back to their start values (tests).
void ResetLineEditor();

// Edits S in a field of maxLen cells at (row, col) and returns the KeyCode
// that ended the edit (13, 27, and with exitOnNavigation F1-F10, Up, Down,
// PgUp, PgDn). S comes back edited whatever the key, Esc included; a given S
// longer than maxLen is cut first. The first character typed replaces the
// proposed text until Left, End, Del or a moving Right cancels that rule.
KeyCode EditLine(int row, int col, uint8_t editAttr, uint8_t doneAttr, std::string& s, int maxLen,
                 bool exitOnNavigation, bool masked);

// The same editor on a field `width` cells wide that holds up to maxLen
// characters (maxLen >= width): the text scrolls sideways to keep the cursor
// in view. For names that may be longer than the field that shows them.
KeyCode EditLineScrolled(int row, int col, int width, uint8_t editAttr, uint8_t doneAttr,
                         std::string& s, int maxLen, bool exitOnNavigation, bool masked);

// The prompt of every dialog: edits S until Enter (13), Esc (27) or F2 (316),
// which comes back in key; F10 shows or hides the "Editing Keys" help in the
// half of the screen that does not hold the field. Hides the cursor at the end.
void InputField(int row, int col, int maxLen, uint8_t doneAttr, std::string& s, KeyCode& key);

// InputField for a text that stands for bytes (a search text): a typed
// character with a glyph above 127 is taken as its code page 437 byte, as
// edit mode takes it. Every other field takes ASCII only (a name is UTF-8 to
// the file system, which a code page byte is not) and refuses any other
// character, like one without a glyph, with a click.
void InputFieldOfBytes(int row, int col, int maxLen, uint8_t doneAttr, std::string& s,
                       KeyCode& key);

// InputField on a scrolled field (see EditLineScrolled).
void InputFieldScrolled(int row, int col, int width, int maxLen, uint8_t doneAttr, std::string& s,
                        KeyCode& key);

// Code 0: true, nothing shown. Otherwise shows the code's text in an
// "I/O Error" window for 5 seconds or until a key, and returns false.
bool DosErrorMessage(uint16_t code, uint8_t attr);

// The text DosErrorMessage shows for a code (a generic one for codes it
// does not know).
const std::string& DosErrorText(uint16_t code);

}  // namespace ui

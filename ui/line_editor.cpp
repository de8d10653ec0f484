/*
 * Runs a modal edit of one line on the text screen: EditLineScrolled copies the caller's string
 * into a Field, then repeats scroll, draw, place cursor, read key and Act until a key ends the
 * edit. Only then is the text redrawn in the finished attribute and copied back. Drawing derives
 * everything from the Field, so Act and Type change just its text and positions, apart from the
 * cursor shape and the clicks.
 */
#include "ui/line_editor.h"

#include <algorithm>

#include "platform/clock.h"
#include "ui/key_codes.h"
#include "ui/mouse.h"

namespace ui {
namespace {

constexpr uint16_t BlockCursor = 13;
constexpr uint16_t ColourUnderline = 0x0607;
constexpr uint16_t MonoUnderline = 0x0C0D;

// One call's editing state. `view` is the index of the first character
// shown; it moves only when the field holds more than it shows.
struct Field {
  int row, col, width, capacity;
  bool masked;
  std::string text;
  // What Ctrl-R brings back: the text as the edit began, until Ctrl-E overwrites it with the text
  // it clears.
  std::string restore;
  int pos = 0;
  int view = 0;
  bool firstKey = true;
  bool insert = false;
};

uint16_t UnderlineCursor() {
  return MonoDisplay ? MonoUnderline : ColourUnderline;
}

int Length(const Field& f) {
  return static_cast<int>(f.text.size());
}

// Scrolls by the least that shows the cursor. With width 10, capacity 30 and view 0, moving to pos
// 10 gives view 1, which puts the cursor on the field's last cell.
void KeepCursorInView(Field& f) {
  if (f.capacity <= f.width) {
    f.view = 0;
    return;
  }
  if (f.pos < f.view) f.view = f.pos;
  if (f.pos >= f.view + f.width) f.view = f.pos - f.width + 1;
}

// Writes the shown part of the text (or its stars) and blanks the rest.
void DrawText(const Field& f, uint8_t attr) {
  // The min keeps the start within the text, since substr throws when it lies past the end.
  std::string shown = f.text.substr(std::min(f.view, Length(f)), f.width);
  int n = static_cast<int>(shown.size());
  if (f.masked) {
    FillArea(f.row, f.col, 1, n, attr, '*');
  } else {
    WriteAt(f.row, f.col, attr, shown);
  }
  FillArea(f.row, f.col + n, 1, f.width - n, attr, ' ');
}

KeyCode ReadFieldKey() {
  // Must live across the whole read, or pasted keys would be dropped instead of typed.
  const PasteWelcome pasteIsText;
  if (!MouseEnabled) return ReadKeyCode();
  MouseShow();
  WaitRelease = true;
  KeyCode key = WaitInput();
  MouseHide();
  return key;
}

// In a full field of capacity 3 holding "abc" with pos 2, typing x gives "abx" either way:
// overwriting replaces c, inserting makes "abxc" and the resize cuts c off.
void Type(Field& f, char c) {
  if (f.firstKey) {
    f.text.clear();
    f.pos = 0;
    f.firstKey = false;
  }
  if (f.pos == Length(f)) {
    f.text += c;
  } else if (f.insert) {
    f.text.insert(f.text.begin() + f.pos, c);
  } else {
    f.text[f.pos] = c;
  }
  if (Length(f) > f.capacity) f.text.resize(f.capacity);
  ++f.pos;
  if (f.pos >= f.capacity) {
    // The field is full: the cursor stays on its last cell, and the next
    // character replaces (or, inserting, pushes out) the last one.
    platform::Sound(1000, 10);
    f.pos = f.capacity - 1;
  }
}

bool IsNavigationKey(KeyCode key) {
  // F1 to F10 are consecutive codes, 315 to 324, so one range test covers them.
  return (key >= KeyF1 && key <= KeyF10) || key == KeyUp || key == KeyDown || key == KeyPgUp ||
         key == KeyPgDn;
}

// Acts on one key; true when the key ends the edit.
bool Act(Field& f, KeyCode key, bool exitOnNavigation) {
  if (key >= 32 && key <= 127) {
    Type(f, static_cast<char>(key));
    return false;
  }
  // Nothing typed disappears without a word: a character the field cannot
  // hold clicks.
  if ((key >= 128 && key <= 255) || key == KeyNoGlyph) {
    if (key != KeyNoGlyph && LineEditor.TakesGlyphBytes)
      Type(f, static_cast<char>(key));
    else
      platform::Sound(1000, 10);
    return false;
  }
  switch (key) {
    case KeyEnter:
    case KeyEsc:
      return true;
    case KeyHome:
      // firstKey stays as it is, so a character typed right after Home still replaces the proposed
      // text.
      f.pos = 0;
      break;
    case KeyEnd:
      f.pos = Length(f);
      f.firstKey = false;
      break;
    case KeyLeft:
      if (f.pos > 0) --f.pos;
      f.firstKey = false;
      break;
    case KeyRight:
      if (f.pos < Length(f) && f.pos < f.capacity) {
        ++f.pos;
        f.firstKey = false;
      }
      break;
    case KeyBackspace:
      if (f.pos > 0) {
        --f.pos;
        f.text.erase(f.pos, 1);
      }
      break;
    case KeyDel:
      if (f.pos < Length(f)) f.text.erase(f.pos, 1);
      f.firstKey = false;
      break;
    case KeyIns:
      f.insert = !f.insert;
      SetCursorLines(f.insert ? BlockCursor : UnderlineCursor());
      break;
    case KeyCtrlE:
      f.restore = f.text;
      f.text.clear();
      f.pos = 0;
      break;
    case KeyCtrlR:
      f.text = f.restore;
      f.pos = Length(f);
      break;
    default:
      // Everything else is ignored, including the negative codes of clicks outside the hot zones.
      return exitOnNavigation && IsNavigationKey(key);
  }
  return false;
}

}  // namespace

KeyCode EditLineScrolled(int row, int col, int width, uint8_t editAttr, uint8_t doneAttr,
                         std::string& s, int maxLen, bool exitOnNavigation, bool masked) {
  // Raised first because clamp needs its upper bound to be no lower than 1; a maxLen of 0 becomes
  // a field of one cell.
  maxLen = std::max(maxLen, 1);
  width = std::clamp(width, 1, maxLen);
  SetCursorShape(1);
  if (static_cast<int>(s.size()) > maxLen) s.resize(maxLen);
  Field f{row, col, width, maxLen, masked, s, s};
  SetCursorLines(UnderlineCursor());

  KeyCode key;
  for (;;) {
    KeepCursorInView(f);
    DrawText(f, editAttr);
    SetCursor(row, col + f.pos - f.view);
    key = ReadFieldKey();
    if (Act(f, key, exitOnNavigation)) break;
  }

  // Recolours the blanks too; the text is then rewritten from its first character, as the field
  // may have been scrolled.
  FillAttr(row, col, 1, width, doneAttr);
  f.view = 0;
  std::string shown = f.text.substr(0, width);
  if (masked) {
    FillArea(row, col, 1, static_cast<int>(shown.size()), doneAttr, '*');
  } else {
    WriteAt(row, col, doneAttr, shown);
  }
  s = f.text;
  return key;
}

KeyCode EditLine(int row, int col, uint8_t editAttr, uint8_t doneAttr, std::string& s, int maxLen,
                 bool exitOnNavigation, bool masked) {
  // With width equal to maxLen the view never leaves 0.
  return EditLineScrolled(row, col, maxLen, editAttr, doneAttr, s, maxLen, exitOnNavigation,
                          masked);
}

}  // namespace ui

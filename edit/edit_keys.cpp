/*
 * Applies one key or click to the sector being edited, sharing the cursor, entry mode and digit
 * position with the rest of edit mode. Typed input goes straight into SectorBuffer and repaints
 * just that byte's hex and character cells, so nothing here redraws the dump or touches the disk.
 * The moves only set the cursor state; ShowEditCursor paints the mark afterwards.
 */
#include "edit/edit_keys.h"

#include <string>

#include "config/colour_scheme.h"
#include "edit/edit_mode.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/mouse.h"
#include "view/number_text.h"
#include "view/sector_view.h"

namespace edit {
namespace {

constexpr int BytesPerRow = 24;
constexpr char HexDigits[] = "0123456789ABCDEF";

int HexDigitValue(ui::KeyCode key) {
  if (key >= 'a' && key <= 'z') key = static_cast<ui::KeyCode>(key - 'a' + 'A');
  for (int d = 0; d < 16; ++d)
    if (HexDigits[d] == key) return d;
  return -1;
}

void WriteChanged(int row, int col, uint8_t ch) {
  ui::WriteAt(row, col, config::RoleAttr(config::RoleChanged),
              std::string(1, static_cast<char>(ch)));
}

// The cursor goes on to the next byte, back to byte 1 past the last.
void AdvanceCursor() {
  // EditCursor is 1-based and ValidBytes may be less than a full sector, so the wrap comes after
  // the last byte really held.
  if (++EditCursor > sectors::ValidBytes) EditCursor = 1;
}

// The first digit replaces the high half and leaves the cursor on the byte, the second replaces
// the low half and advances: over 3C, A gives AC, then 5 gives A5.
bool TypeHexDigit(ui::KeyCode key) {
  int value = HexDigitValue(key);
  if (value < 0) return false;
  const int o = EditCursor - 1;
  uint8_t& byte = sectors::SectorBuffer[o];
  if (LowNibble)
    byte = static_cast<uint8_t>((byte & 0xF0) | value);
  else
    byte = static_cast<uint8_t>((value << 4) | (byte & 0x0F));
  WriteChanged(view::DumpRow(o), view::HexColumn(o) + (LowNibble ? 1 : 0),
               static_cast<uint8_t>(HexDigits[value]));
  // Not the dump's own rule: the character column shows 32-127 and, with
  // F7 on, every byte as its glyph.
  const bool plain = byte >= 32 && byte <= 127;
  WriteChanged(view::DumpRow(o), view::CharColumn(o), plain || view::ShowAllChars ? byte : '.');
  if (LowNibble) {
    LowNibble = false;
    AdvanceCursor();
  } else {
    LowNibble = true;
  }
  // ShowEditCursor gives the byte it leaves this colour; without it the old one would come back
  // and hide the change.
  SavedAttr = config::RoleAttr(config::RoleChanged);
  return true;
}

bool TypeCharacter(ui::KeyCode key) {
  if (key < 32 || key > 254) return false;
  const int o = EditCursor - 1;
  const uint8_t byte = static_cast<uint8_t>(key);
  sectors::SectorBuffer[o] = byte;
  WriteChanged(view::DumpRow(o), view::CharColumn(o), byte);
  ui::WriteAt(view::DumpRow(o), view::HexColumn(o), config::RoleAttr(config::RoleChanged),
              view::HexText8(byte));
  AdvanceCursor();
  SavedAttr = config::RoleAttr(config::RoleChanged);
  return true;
}

// In hex entry a step is one digit: from a byte's first digit back to the second digit of the byte
// before, and from byte 1 to the last.
void MoveLeft() {
  if (HexEntry && LowNibble) {
    LowNibble = false;
    return;
  }
  if (HexEntry) LowNibble = true;
  if (--EditCursor < 1) EditCursor = static_cast<int16_t>(sectors::ValidBytes);
}

void MoveRight() {
  if (HexEntry && !LowNibble) {
    LowNibble = true;
    return;
  }
  LowNibble = false;
  AdvanceCursor();
}

}  // namespace

bool TypeKey(ui::KeyCode key) {
  if (key < 0 || key > 255) return false;
  return HexEntry ? TypeHexDigit(key) : TypeCharacter(key);
}

bool MoveCursorToPointer(int coveredTop, int coveredBottom) {
  // Two bytes a cell, 80 cells a row: offset 3846 is row 25, column 4.
  const int row = ui::MouseOffset / 160 + 1, col = ui::MouseOffset % 160 / 2 + 1;
  if (row >= coveredTop && row <= coveredBottom) return false;
  bool inHex = false;
  const int offset = view::DumpOffsetAt(row, col, inHex);
  if (offset < 0 || offset >= sectors::ValidBytes) return false;
  EditCursor = static_cast<int16_t>(offset + 1);
  HexEntry = inHex;
  LowNibble = false;
  return true;
}

bool MoveCursor(ui::KeyCode key) {
  switch (key) {
    case ui::KeyHome:
      EditCursor = 1;
      LowNibble = false;
      return true;
    case ui::KeyEnd:
      EditCursor = static_cast<int16_t>(sectors::ValidBytes);
      LowNibble = false;
      return true;
    case ui::KeyUp:
      // From the first row the cursor stays put: 25 goes to 1, but 24 remains 24.
      if (EditCursor > BytesPerRow) EditCursor -= BytesPerRow;
      LowNibble = false;
      return true;
    case ui::KeyDown:
      LowNibble = false;
      if (EditCursor + BytesPerRow <= sectors::ValidBytes) EditCursor += BytesPerRow;
      return true;
    case ui::KeyLeft:
      MoveLeft();
      return true;
    case ui::KeyRight:
      MoveRight();
      return true;
    default:
      return false;
  }
}

}  // namespace edit

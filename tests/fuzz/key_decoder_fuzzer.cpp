// The key decoder on any sequence of what ncurses can hand over: bytes
// (split, stray and overlong UTF-8 among them), function key codes of
// ncurses and of the host's own bindings, escape delays passing at any
// point, characters whose rest never comes; and mouse reports of every
// button state at any cell. Every key it gives is one the BIOS could queue,
// no state of it can swallow a plain key that follows, and a text fed in
// pieces gives what it gives whole.
#include <curses.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_names.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/video.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using platform::KeyPress;

// The press a table bug would give (key_decoder.cpp).
constexpr KeyPress NoSuchKey{0xFF, 0xFF};

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void CheckKeys(const std::vector<KeyPress>& keys) {
  for (const KeyPress& k : keys) FUZZ_CHECK(!(k == NoSuchKey), "a key missing from the tables");
}

// Function key codes worth trying: ncurses' own range and the host's.
int32_t FunctionCode(uint16_t word) {
  if (word & 0x8000)
    return platform::ModifiedKeyBase + (word % (4 * platform::ModifiableKeyCount + 8));
  return KEY_MIN + word % (KEY_MAX - KEY_MIN + 1);
}

// After anything at all, once the escape delay passes, a plain letter is
// that letter.
void CheckPlainKeyGetsThrough(platform::KeyDecoder decoder) {
  std::vector<KeyPress> keys;
  platform::DecodeEscapeTimeout(decoder, keys);
  keys.clear();
  platform::DecodeInput(decoder, {false, 'a'}, keys);
  FUZZ_CHECK(keys.size() == 1 && keys[0] == platform::KeyPressForChar('a'),
             "a plain key after the input was lost or changed");
}

void FuzzItems(Input& in) {
  platform::KeyDecoder decoder;
  decoder.layout = (in.Byte() & 1) ? platform::FunctionKeyLayout::LinuxConsole
                                   : platform::FunctionKeyLayout::Xterm;
  std::vector<KeyPress> keys;
  while (in.More()) {
    const uint8_t op = in.Byte();
    switch (op % 8) {
      case 5:
        platform::DecodeInput(decoder, {true, FunctionCode(in.Word())}, keys);
        break;
      case 6:
        platform::DecodeEscapeTimeout(decoder, keys);
        break;
      case 7:
        platform::DropPartialCharacter(decoder);
        break;
      default:
        platform::DecodeInput(decoder, {false, in.Byte()}, keys);
        break;
    }
    FUZZ_CHECK(decoder.partialCharacter.size() < 4, "a character longer than UTF-8 allows");
  }
  CheckKeys(keys);
  CheckPlainKeyGetsThrough(decoder);
}

// Code points from the input (never Esc, which waits for what follows),
// fed as UTF-8 one byte at a time, give the keys they give whole.
void FuzzSplitText(Input& in) {
  std::string utf8;
  std::vector<KeyPress> whole;
  while (in.More()) {
    char32_t c = in.Word() | (static_cast<char32_t>(in.Byte() & 0x0F) << 16);
    if (c == 0x1B || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) continue;
    platform::AppendUtf8(utf8, c);
    if (auto k = platform::KeyPressForInput(platform::FunctionKeyLayout::Xterm,
                                            {false, static_cast<int32_t>(c)}))
      whole.push_back(*k);
  }
  platform::KeyDecoder decoder;
  std::vector<KeyPress> pieces;
  for (char byte : utf8)
    platform::DecodeInput(decoder, {false, static_cast<uint8_t>(byte)}, pieces);
  FUZZ_CHECK(pieces == whole, "a text fed byte by byte gives other keys than whole");
}

// The PC buttons (1 left, 2 right, 4 middle) that a report clicks, or
// presses; ncurses numbers them left 1, middle 2, right 3.
uint16_t ClickedButtons(unsigned long bstate) {
  constexpr unsigned long b1 = BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED;
  constexpr unsigned long b2 = BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED;
  constexpr unsigned long b3 = BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED;
  return static_cast<uint16_t>(((bstate & b1) ? 1 : 0) | ((bstate & b3) ? 2 : 0) |
                               ((bstate & b2) ? 4 : 0));
}
uint16_t PressedButtons(unsigned long bstate) {
  return static_cast<uint16_t>(((bstate & BUTTON1_PRESSED) ? 1 : 0) |
                               ((bstate & BUTTON3_PRESSED) ? 2 : 0) |
                               ((bstate & BUTTON2_PRESSED) ? 4 : 0));
}

void FuzzMouse(Input& in) {
  uint16_t buttons = 0;
  while (in.More()) {
    unsigned long bstate =
        static_cast<unsigned long>(in.Word()) | (static_cast<unsigned long>(in.Word()) << 16);
    const int y = in.Byte() % 120, x = in.Byte() % 250;
    const int top = in.Byte() % 40, left = in.Byte() % 90;
    const uint16_t before = buttons;
    platform::MouseUpdates u = platform::TranslateMouseEvent(before, bstate, y, x, top, left);
    for (const platform::MouseUpdate* m : {&u.first, &u.second}) {
      if (!m->report) continue;
      FUZZ_CHECK(m->row0 >= 0 && m->row0 < platform::ScreenRows && m->col0 >= 0 &&
                     m->col0 < platform::ScreenCols,
                 "a mouse report outside the screen");
      FUZZ_CHECK((m->buttons & ~7u) == 0, "a button the PC mouse does not have");
      buttons = m->buttons;
    }
    // A click is a press and then its release: the button is up after it
    // (unless the same report also presses it).
    const uint16_t clicked = ClickedButtons(bstate);
    const uint16_t pressed = PressedButtons(bstate);
    const bool inside = y - top >= 0 && y - top < platform::ScreenRows && x - left >= 0 &&
                        x - left < platform::ScreenCols;
    if (!inside) FUZZ_CHECK((buttons & ~before) == 0, "a press beside the screen pressed a button");
    if (inside) FUZZ_CHECK((buttons & clicked & ~pressed) == 0, "a click left its button down");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Input in(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      FuzzItems(in);
      break;
    case 1:
      FuzzSplitText(in);
      break;
    default:
      FuzzMouse(in);
      break;
  }
  return 0;
}

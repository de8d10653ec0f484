// Terminal input to PC key presses. ncurses decodes the escape sequences it
// knows from terminfo (plus the ones the host binds with define_key) and
// hands over either a function key code or a byte; this turns them into the
// (scan code, character) pairs the PC BIOS would have queued.
//
// The decoder is pure: it never reads or waits. An Esc is held back until
// the next item shows whether it was Alt pressed with a key; the host's read
// loop, which owns the escape delay, calls DecodeEscapeTimeout when nothing
// follows in time. The bytes of a UTF-8 character are gathered here, so a
// character split across two reads still arrives whole; the read loop drops
// a start whose rest never comes (DropPartialCharacter).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

// One item of terminal input as wgetch returns it: a function key code
// (KEY_... or one of the codes below) or a byte. KeyPressForInput also takes
// a whole character here, its code point in place of the byte.
struct TerminalInput {
  bool functionKey = false;
  int32_t code = 0;
};

// How the terminal numbers the function keys that ncurses reports as
// KEY_F(n). xterm and its kin: Shift-Fn is F(n+12), Ctrl F(n+24), Ctrl-Shift
// F(n+36), Alt F(n+48), Alt-Shift F(n+60). The Linux console and rxvt send
// F11..F20 for Shift-F1..Shift-F10 (rxvt's Ctrl and Ctrl-Shift forms, CSI n ^
// and CSI n @, are bindings of their own).
enum class FunctionKeyLayout { Xterm, LinuxConsole };

// The layout of a terminal, from its description's kf13 (what Shift-F3 or
// Shift-F1 sends) where it says, else from its name. GNU screen and tmux
// describe only twelve keys and pass on the outer terminal's own: xterm's
// modified forms and rxvt's are bound whatever the layout.
FunctionKeyLayout LayoutForTerminal(const std::string& term, const std::string& kf13 = "");

// Function key codes of the host's own bindings (xterm-style modified keys
// that a terminfo entry may lack). They stay clear of ncurses' codes, which
// end below 0x1000 even with every extended terminfo key.
constexpr int32_t ModifiedKeyBase = 0x2000;

// The marks a terminal in bracketed paste mode puts around a pasted text
// (CSI 200 ~ and CSI 201 ~), bound as keys of their own.
constexpr int32_t PasteStartCode = ModifiedKeyBase + 0x100;
constexpr int32_t PasteEndCode = ModifiedKeyBase + 0x101;

// The keys that take modifiers, in the order of their codes.
enum ModifiableKey {
  KeyF1 = 0,  // .. KeyF1 + 11 for F12
  KeyLeft = 12,
  KeyRight,
  KeyUp,
  KeyDown,
  KeyHome,
  KeyEnd,
  KeyPgUp,
  KeyPgDn,
  KeyIns,
  KeyDel,
  ModifiableKeyCount
};

// The PC's modifier as the BIOS weighs it: Alt before Ctrl before Shift.
enum PcModifier { NoModifier = 0, ShiftModifier = 1, CtrlModifier = 2, AltModifier = 3 };

constexpr int32_t ModifiedKeyCode(PcModifier modifier, int key) {
  return ModifiedKeyBase + static_cast<int>(modifier) * static_cast<int>(ModifiableKeyCount) + key;
}

// An escape sequence the host binds to one of the codes above.
struct KeyBinding {
  std::string sequence;
  int32_t code;
};

// Every binding the host adds to what terminfo knows: xterm's modified
// function and cursor keys (CSI 1;m P, CSI 15;m ~, CSI 1;m D, CSI 5;m ~ ...),
// the plain VT220 forms of the editing and function keys (CSI 5 ~, SS3 P,
// CSI 15 ~ ...), the usual alternates for Home and End, the Linux console's
// F1-F5.
const std::vector<KeyBinding>& ExtraKeyBindings();

// Keys some terminals send in forms of their own, which their terminfo
// entry names under an extended capability (rxvt's Ctrl-PgDn is ESC [ 6 ^,
// kNXT5): the host binds the sequence the entry holds to the code.
struct TerminfoKey {
  const char* capability;
  int32_t code;
};
const std::vector<TerminfoKey>& TerminfoKeyBindings();

struct KeyDecoder {
  FunctionKeyLayout layout = FunctionKeyLayout::Xterm;
  bool escapePending = false;
  std::string partialCharacter;  // the first bytes of a UTF-8 character
  // Between the marks of a paste: its characters are pasted keys, and
  // nothing in it is a function key, a control or an Esc.
  bool pasting = false;
};

// Decodes one item and appends what it gives (nothing, one key, or a held
// back Esc and a key) to out.
void DecodeInput(KeyDecoder& decoder, TerminalInput input, std::vector<KeyPress>& out);

// The escape delay passed (or a non-key event came) after an Esc: it was a
// plain Esc.
void DecodeEscapeTimeout(KeyDecoder& decoder, std::vector<KeyPress>& out);

// The rest of a started character did not come in time: its first bytes are
// forgotten, and they give no key.
void DropPartialCharacter(KeyDecoder& decoder);

// The key press an item gives on its own; nullopt when it gives none (an
// unknown function key, a character without a code page 437 glyph).
std::optional<KeyPress> KeyPressForInput(FunctionKeyLayout layout, TerminalInput input);

}  // namespace platform

#include "platform/terminal/key_decoder.h"

#include <curses.h>

#include <array>

#include "platform/cp437.h"
#include "platform/key_names.h"

namespace platform {
namespace {

// The decoder's order of the cursor keys is the names'.
static_assert(ModifiableKeyCount - KeyLeft == CursorKeyCount);

KeyPress FunctionKey(int n, PcModifier modifier) {
  return FunctionKeyPress(n, modifier);
}

// The PC has no Shift variant of the cursor keys: Shift with them is the key.
KeyPress NavigationKey(int key, PcModifier modifier) {
  return CursorKeyPress(key - KeyLeft, modifier);
}

std::optional<KeyPress> ModifiedKey(int32_t code) {
  int index = code - ModifiedKeyBase;
  if (index < 0 || index >= 4 * ModifiableKeyCount) return std::nullopt;
  auto modifier = static_cast<PcModifier>(index / ModifiableKeyCount);
  int key = index % ModifiableKeyCount;
  if (key < KeyLeft) return FunctionKey(key + 1, modifier);
  return NavigationKey(key, modifier);
}

std::optional<KeyPress> NcursesFunctionKey(FunctionKeyLayout layout, int n) {
  if (layout == FunctionKeyLayout::LinuxConsole) {
    if (n >= 1 && n <= 10) return FunctionKey(n, NoModifier);
    if (n >= 11 && n <= 20) return FunctionKey(n - 10, ShiftModifier);
    return std::nullopt;
  }
  if (n < 1 || n > 63) return std::nullopt;
  // Groups of twelve: plain, Shift, Ctrl, Ctrl-Shift, Alt, Alt-Shift.
  constexpr std::array<PcModifier, 6> group = {NoModifier,   ShiftModifier, CtrlModifier,
                                               CtrlModifier, AltModifier,   AltModifier};
  return FunctionKey((n - 1) % 12 + 1, group[(n - 1) / 12]);
}

std::optional<KeyPress> StandardKey(int code) {
  switch (code) {
    case KEY_HOME:
    case KEY_A1:
    case KEY_SHOME:
      return NavigationKey(KeyHome, NoModifier);
    case KEY_END:
    case KEY_C1:
    case KEY_SEND:
      return NavigationKey(KeyEnd, NoModifier);
    case KEY_PPAGE:
    case KEY_A3:
    case KEY_SPREVIOUS:
      return NavigationKey(KeyPgUp, NoModifier);
    case KEY_NPAGE:
    case KEY_C3:
    case KEY_SNEXT:
      return NavigationKey(KeyPgDn, NoModifier);
    case KEY_UP:
    case KEY_SR:
      return NavigationKey(KeyUp, NoModifier);
    case KEY_DOWN:
    case KEY_SF:
      return NavigationKey(KeyDown, NoModifier);
    case KEY_LEFT:
    case KEY_SLEFT:
      return NavigationKey(KeyLeft, NoModifier);
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return NavigationKey(KeyRight, NoModifier);
    case KEY_IC:
    case KEY_SIC:
      return NavigationKey(KeyIns, NoModifier);
    case KEY_DC:
    case KEY_SDC:
      return NavigationKey(KeyDel, NoModifier);
    case KEY_BTAB:
      return ShiftTabPress;
    case KEY_BACKSPACE:
      return BackspacePress;
    case KEY_ENTER:
      return EnterPress;
    default:
      return std::nullopt;
  }
}

std::optional<KeyPress> CharacterKey(char32_t c) {
  switch (c) {
    case 0x00:
      return KeyPress{0x03, 0x00};  // Ctrl-@, Ctrl-2 on the PC
    case 0x08:
    case 0x7F:
      return BackspacePress;
    case 0x1C:
      return BreakPress;  // Ctrl-\ stands for Ctrl-Break
    case 0x1D:
      return KeyPress{0x1B, 0x1D};  // Ctrl-]
    case 0x1E:
      return KeyPress{0x07, 0x1E};  // Ctrl-^, Ctrl-6 on the PC
    case 0x1F:
      return KeyPress{0x0C, 0x1F};  // Ctrl-_, Ctrl-minus on the PC
    default:
      break;
  }
  if (c < 0x7F) return KeyPressForChar(static_cast<uint8_t>(c));
  if (auto byte = UnicodeToCp437(c)) return KeyPressForChar(*byte);
  return NoGlyphKey;
}

// Alt with a key, as the BIOS gives it; nullopt when the PC has no such
// combination (the Esc then counts as a key of its own).
std::optional<KeyPress> AltKey(FunctionKeyLayout layout, TerminalInput input) {
  if (input.functionKey) {
    std::optional<KeyPress> key;
    if (input.code >= KEY_F(1) && input.code <= KEY_F(63))
      key = NcursesFunctionKey(layout, input.code - KEY_F(0));
    else if (input.code >= ModifiedKeyBase)
      key = ModifiedKey(input.code);
    else
      key = StandardKey(input.code);
    if (!key) return std::nullopt;
    // Alt turns a plain or shifted function key, or a plain cursor key, into
    // its Alt form; anything already carrying Ctrl or Alt stays apart.
    for (int n = 1; n <= 12; ++n)
      if (*key == FunctionKey(n, NoModifier) || *key == FunctionKey(n, ShiftModifier))
        return FunctionKey(n, AltModifier);
    for (int k = KeyLeft; k < ModifiableKeyCount; ++k)
      if (*key == NavigationKey(k, NoModifier)) return NavigationKey(k, AltModifier);
    return std::nullopt;
  }
  char32_t c = static_cast<char32_t>(input.code);
  switch (c) {
    case 0x08:
    case 0x7F:
      return AltBackspacePress;
    case 0x09:
      return AltTabPress;
    case 0x0D:
      return AltEnterPress;
    case ' ':
      return KeyPress{0x39, 0x20};  // Alt-Space is a space
    default:
      break;
  }
  if (c > ' ' && c < 0x7F) return AltCharKeyPress(static_cast<char>(c));
  return std::nullopt;
}

bool IsEscape(TerminalInput input) {
  return !input.functionKey && input.code == 0x1B;
}

void AddBinding(std::vector<KeyBinding>& list, std::string sequence, int32_t code) {
  list.push_back({std::move(sequence), code});
}

// rxvt's keys, bound whatever the terminal's description (GNU screen in
// rxvt passes them on as they are): F1-F4 as CSI 11 ~ .. CSI 14 ~;
// Shift-F3..Shift-F10 as CSI 25 ~ .. CSI 34 ~ (Shift-F1 and Shift-F2 are F11
// and F12, the layout's business); the editing keys and the function keys
// with Ctrl as CSI n ^, with Shift as CSI n $, with Ctrl-Shift as CSI n @
// (the PC weighs Ctrl first); the arrows with Shift as CSI a..d, with Ctrl
// as SS3 a..d.
void AddRxvtBindings(std::vector<KeyBinding>& list) {
  for (int i = 0; i < 4; ++i)
    AddBinding(list, "\033[" + std::to_string(11 + i) + "~", KEY_F(1 + i));
  constexpr std::array<int, 12> fNumber = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  constexpr std::array<int, 8> shiftedNumber = {25, 26, 28, 29, 31, 32, 33, 34};  // S-F3..S-F10
  for (int i = 0; i < 8; ++i)
    AddBinding(list, "\033[" + std::to_string(shiftedNumber[i]) + "~",
               ModifiedKeyCode(ShiftModifier, KeyF1 + 2 + i));
  for (int i = 0; i < 12; ++i) {
    std::string n = std::to_string(fNumber[i]);
    AddBinding(list, "\033[" + n + "^", ModifiedKeyCode(CtrlModifier, KeyF1 + i));
    AddBinding(list, "\033[" + n + "@", ModifiedKeyCode(CtrlModifier, KeyF1 + i));
  }
  for (int i = 0; i < 8; ++i) {
    std::string n = std::to_string(shiftedNumber[i]);
    AddBinding(list, "\033[" + n + "^", ModifiedKeyCode(CtrlModifier, KeyF1 + 2 + i));
    AddBinding(list, "\033[" + n + "@", ModifiedKeyCode(CtrlModifier, KeyF1 + 2 + i));
  }
  AddBinding(list, "\033[23$", ModifiedKeyCode(ShiftModifier, KeyF1 + 10));
  AddBinding(list, "\033[24$", ModifiedKeyCode(ShiftModifier, KeyF1 + 11));
  struct EditKey {
    int number;
    int key;
  };
  constexpr std::array<EditKey, 6> editKeys = {
      {{5, KeyPgUp}, {6, KeyPgDn}, {2, KeyIns}, {3, KeyDel}, {7, KeyHome}, {8, KeyEnd}}};
  for (const EditKey& k : editKeys) {
    std::string n = std::to_string(k.number);
    AddBinding(list, "\033[" + n + "^", ModifiedKeyCode(CtrlModifier, k.key));
    AddBinding(list, "\033[" + n + "$", ModifiedKeyCode(ShiftModifier, k.key));
    AddBinding(list, "\033[" + n + "@", ModifiedKeyCode(CtrlModifier, k.key));
  }
  constexpr std::array<char, 4> arrowFinal = {'d', 'c', 'a', 'b'};  // Left Right Up Down
  for (int i = 0; i < 4; ++i) {
    AddBinding(list, std::string("\033[") + arrowFinal[i],
               ModifiedKeyCode(ShiftModifier, KeyLeft + i));
    AddBinding(list, std::string("\033O") + arrowFinal[i],
               ModifiedKeyCode(CtrlModifier, KeyLeft + i));
  }
}

std::vector<KeyBinding> MakeExtraKeyBindings() {
  std::vector<KeyBinding> list;
  // xterm's modifier parameter m is 1 + (Shift 1, Alt 2, Ctrl 4).
  auto pcModifier = [](int m) {
    int bits = m - 1;
    if (bits & 2) return AltModifier;
    if (bits & 4) return CtrlModifier;
    return ShiftModifier;
  };
  constexpr std::array<char, 4> ss3Final = {'P', 'Q', 'R', 'S'};
  constexpr std::array<int, 8> tildeNumber = {15, 17, 18, 19, 20, 21, 23, 24};  // F5..F12
  constexpr std::array<char, 6> cursorFinal = {'D', 'C', 'A', 'B', 'H', 'F'};
  constexpr std::array<int, 4> editNumber = {5, 6, 2, 3};  // PgUp PgDn Ins Del
  for (int m = 2; m <= 8; ++m) {
    PcModifier modifier = pcModifier(m);
    std::string ms = std::to_string(m);
    for (int i = 0; i < 4; ++i) {
      AddBinding(list, "\033[1;" + ms + ss3Final[i], ModifiedKeyCode(modifier, KeyF1 + i));
      AddBinding(list, "\033O" + ms + ss3Final[i], ModifiedKeyCode(modifier, KeyF1 + i));
    }
    for (int i = 0; i < 8; ++i)
      AddBinding(list, "\033[" + std::to_string(tildeNumber[i]) + ";" + ms + "~",
                 ModifiedKeyCode(modifier, KeyF1 + 4 + i));
    for (int i = 0; i < 6; ++i)
      AddBinding(list, "\033[1;" + ms + cursorFinal[i], ModifiedKeyCode(modifier, KeyLeft + i));
    for (int i = 0; i < 4; ++i)
      AddBinding(list, "\033[" + std::to_string(editNumber[i]) + ";" + ms + "~",
                 ModifiedKeyCode(modifier, KeyPgUp + i));
  }
  // Terminals send the VT220 forms of these keys whatever their description
  // says: vt100's has no PgUp, PgDn, Ins, Del or F5 and up.
  constexpr std::array<int32_t, 4> editCode = {KEY_PPAGE, KEY_NPAGE, KEY_IC, KEY_DC};
  for (int i = 0; i < 4; ++i)
    AddBinding(list, "\033[" + std::to_string(editNumber[i]) + "~", editCode[i]);
  for (int i = 0; i < 4; ++i) AddBinding(list, std::string("\033O") + ss3Final[i], KEY_F(1 + i));
  for (int i = 0; i < 8; ++i)
    AddBinding(list, "\033[" + std::to_string(tildeNumber[i]) + "~", KEY_F(5 + i));
  // Home and End come in several forms; terminfo names only one of them.
  for (const char* s : {"\033[1~", "\033[7~", "\033[H", "\033OH"}) AddBinding(list, s, KEY_HOME);
  for (const char* s : {"\033[4~", "\033[8~", "\033[F", "\033OF"}) AddBinding(list, s, KEY_END);
  AddBinding(list, "\033[Z", KEY_BTAB);
  AddBinding(list, "\033[200~", PasteStartCode);
  AddBinding(list, "\033[201~", PasteEndCode);
  AddRxvtBindings(list);
  // The Linux console's F1-F5.
  for (int i = 0; i < 5; ++i)
    AddBinding(list, std::string("\033[[") + static_cast<char>('A' + i), KEY_F(1 + i));
  return list;
}

}  // namespace

FunctionKeyLayout LayoutForTerminal(const std::string& term, const std::string& kf13) {
  if (kf13 == "\033[25~") return FunctionKeyLayout::LinuxConsole;  // F13 is Shift-F3
  if (kf13.rfind("\033[1;2", 0) == 0) return FunctionKeyLayout::Xterm;
  for (const char* family : {"linux", "rxvt"})
    if (term.rfind(family, 0) == 0) return FunctionKeyLayout::LinuxConsole;
  return FunctionKeyLayout::Xterm;
}

const std::vector<KeyBinding>& ExtraKeyBindings() {
  static const std::vector<KeyBinding> bindings = MakeExtraKeyBindings();
  return bindings;
}

const std::vector<TerminfoKey>& TerminfoKeyBindings() {
  static const std::vector<TerminfoKey> keys = {
      {"kNXT5", ModifiedKeyCode(CtrlModifier, KeyPgDn)},
      {"kPRV5", ModifiedKeyCode(CtrlModifier, KeyPgUp)},
  };
  return keys;
}

std::optional<KeyPress> KeyPressForInput(FunctionKeyLayout layout, TerminalInput input) {
  if (!input.functionKey) {
    if (input.code < 0) return std::nullopt;
    return CharacterKey(static_cast<char32_t>(input.code));
  }
  if (input.code >= KEY_F(1) && input.code <= KEY_F(63))
    return NcursesFunctionKey(layout, input.code - KEY_F(0));
  if (input.code >= ModifiedKeyBase) return ModifiedKey(input.code);
  return StandardKey(input.code);
}

void DecodeEscapeTimeout(KeyDecoder& decoder, std::vector<KeyPress>& out) {
  if (!decoder.escapePending) return;
  decoder.escapePending = false;
  out.push_back(EscPress);
}

void DropPartialCharacter(KeyDecoder& decoder) {
  decoder.partialCharacter.clear();
}

namespace {

// Gathers the bytes of a UTF-8 character: false while it is not whole (or
// gives none); then `input` holds its code point.
bool GatherCharacter(KeyDecoder& decoder, TerminalInput& input) {
  if (!input.functionKey && input.code >= 0x80 && input.code <= 0xFF) {
    auto byte = static_cast<uint8_t>(input.code);
    std::string& partial = decoder.partialCharacter;
    bool continues = (byte & 0xC0) == 0x80;
    if (partial.empty() || !continues) {
      // A byte that starts no character (a stray continuation, FFh) gives no
      // key; a new start ends a character whose rest never came.
      partial.clear();
      if (Utf8Length(byte) >= 2) partial += static_cast<char>(byte);
      return false;
    }
    partial += static_cast<char>(byte);
    if (static_cast<int>(partial.size()) < Utf8Length(static_cast<uint8_t>(partial[0])))
      return false;
    size_t at = 0;
    std::optional<char32_t> c = DecodeUtf8(partial, at);
    partial.clear();
    if (!c) return false;
    input.code = static_cast<int32_t>(*c);
    return true;
  }
  // Anything else arriving ends a character still being gathered.
  decoder.partialCharacter.clear();
  return true;
}

// Inside a paste: characters only, marked as pasted. Function keys (the
// terminal's reading of an escape sequence in the text), Esc and every
// other control are dropped, so a pasted text can never act as a command.
void DecodePasted(KeyDecoder& decoder, TerminalInput input, std::vector<KeyPress>& out) {
  if (input.functionKey || !GatherCharacter(decoder, input)) return;
  if (input.code < 0x20 || input.code == 0x7F) return;
  std::optional<KeyPress> key = KeyPressForInput(decoder.layout, input);
  if (!key || key->ascii < 0x20) return;
  key->pasted = true;
  out.push_back(*key);
}

}  // namespace

void DecodeInput(KeyDecoder& decoder, TerminalInput input, std::vector<KeyPress>& out) {
  if (input.functionKey && (input.code == PasteStartCode || input.code == PasteEndCode)) {
    // An Esc typed before the paste began is an Esc of its own.
    DecodeEscapeTimeout(decoder, out);
    decoder.partialCharacter.clear();
    decoder.pasting = input.code == PasteStartCode;
    return;
  }
  if (decoder.pasting) {
    DecodePasted(decoder, input, out);
    return;
  }
  if (!GatherCharacter(decoder, input)) return;
  if (decoder.escapePending) {
    if (!IsEscape(input)) {
      decoder.escapePending = false;
      if (auto alt = AltKey(decoder.layout, input)) {
        out.push_back(*alt);
        return;
      }
      out.push_back(EscPress);
    } else {
      // Esc Esc is two presses of Esc, not Alt-Esc: Esc means "back" all
      // over the program, and a quick double press must not be lost.
      out.push_back(EscPress);
      return;  // the second one waits in turn
    }
  }
  if (IsEscape(input)) {
    decoder.escapePending = true;
    return;
  }
  if (auto key = KeyPressForInput(decoder.layout, input)) out.push_back(*key);
}

}  // namespace platform

// The PC keyboard's keys by name and by character: scan codes of set 1 and
// the BIOS character codes that go with them. Hosts build key presses from
// these; diagnostics name what arrived.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace platform {

// The key press that typing this character gives (its key's scan code, the
// character). A code page 437 byte without a key of its own gets scan 0, as
// typed on the numeric pad with Alt.
KeyPress KeyPressForChar(uint8_t ch);

// Keys the hosts build presses of directly, and the scripts' names of them.
constexpr KeyPress EscPress{0x01, 0x1B};
constexpr KeyPress EnterPress{0x1C, 0x0D};
constexpr KeyPress TabPress{0x0F, 0x09};
constexpr KeyPress ShiftTabPress{0x0F, 0x00};
constexpr KeyPress BackspacePress{0x0E, 0x08};
constexpr KeyPress BreakPress{0x00, 0x00};  // Ctrl-Break
constexpr KeyPress AltBackspacePress{0x0E, 0x00};
constexpr KeyPress AltTabPress{0xA5, 0x00};
constexpr KeyPress AltEnterPress{0x1C, 0x00};

// F1..F12 (n) with a modifier: 0 none, 1 Shift, 2 Ctrl, 3 Alt.
KeyPress FunctionKeyPress(int n, int modifier);

// The cursor and editing keys in this order, with a modifier as above
// (Shift with them gives the key itself, as on the PC).
constexpr int CursorKeyCount = 10;  // Left Right Up Down Home End PgUp PgDn Ins Del
KeyPress CursorKeyPress(int index, int modifier);

// Alt with a key of the main block, by its character; nullopt for Space
// (Alt-Space is a space) and characters without a key.
std::optional<KeyPress> AltCharKeyPress(char c);

// Named keys: "F1".."F12", "Esc", "Enter", "Tab", "BS", "Space", "Home",
// "End", "PgUp", "PgDn", "Up", "Down", "Left", "Right", "Ins", "Del",
// "Break" (Ctrl-Break), with the prefixes "S-", "C-" and "A-" for Shift,
// Ctrl and Alt where the PC has such a key ("S-F7", "C-F1", "A-F7",
// "S-Tab", "C-Left", "A-BS", "A-Tab", "A-Enter"); "C-a".."C-z" and "A-a".."A-z" for Ctrl and Alt
// with a letter; "A-1", "A-=", "A-;" for Alt with the other keys of the main block; "C-@" for
// Ctrl-2; a single printable character stands for itself.
std::optional<KeyPress> KeyPressByName(std::string_view name);

// A readable name of a key press, for diagnostics ("S-F7", "C-R", "'a'").
std::string KeyPressName(KeyPress key);

}  // namespace platform

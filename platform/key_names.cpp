/*
 * Translates key presses between names, characters and the pairs of scan code and character that
 * the PC keyboard delivers. Both directions share a table of special keys with fixed codes and a
 * table of character keys, while function key codes are computed. The special keys are tried first
 * each way, because some of their names carry a prefix and their codes follow no formula. A name
 * that fits no rule yields nullopt, whereas a key press that fits none is named by its character
 * code in hex.
 */
#include "platform/key_names.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace platform {
namespace {

// Scan codes of the main block by unshifted character.
struct CharScan {
  char lower, upper;
  uint8_t scan;
};
// Each printable ASCII character except the space stands here once, so the first match of a search
// by character is the only one.
constexpr std::array<CharScan, 47> MainBlock = {{
    {'1', '!', 0x02}, {'2', '@', 0x03},  {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08},  {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D},  {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14},  {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19},  {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20},  {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25},  {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35},
}};

// The top row, scan 02h..0Dh, whose Alt codes run from 78h on.
constexpr std::string_view TopRow = "1234567890-=";

// Returns 0 when no key types the character; Space is handled apart because the table leaves it
// out.
uint8_t ScanOfChar(char c) {
  for (const auto& k : MainBlock)
    if (k.lower == c || k.upper == c) return k.scan;
  if (c == ' ') return 0x39;
  return 0;
}

struct Named {
  std::string_view name;
  KeyPress key;
};

// F1..F10: 3Bh..44h; with Shift 54h.., Ctrl 5Eh.., Alt 68h...
constexpr uint8_t FnScan(int n, int modifier) {
  // The caller keeps n in 1..12 and modifier in 0..3, which indexes the bases unchecked. Ctrl-F3
  // gives 5Eh + 3 - 1 = 60h, Alt-F12 gives 8Bh + 1 = 8Ch.
  if (n <= 10) {
    constexpr uint8_t base[4] = {0x3B, 0x54, 0x5E, 0x68};
    return static_cast<uint8_t>(base[modifier] + n - 1);
  }
  constexpr uint8_t f11[4] = {0x85, 0x87, 0x89, 0x8B};
  return static_cast<uint8_t>(f11[modifier] + (n - 11));
}

constexpr std::array<Named, 41> Specials = {{
    {"Esc", {0x01, 0x1B}},   {"Enter", {0x1C, 0x0D}}, {"Tab", {0x0F, 0x09}},
    {"S-Tab", {0x0F, 0x00}}, {"BS", {0x0E, 0x08}},    {"Space", {0x39, 0x20}},
    {"Home", {0x47, 0}},     {"Up", {0x48, 0}},       {"PgUp", {0x49, 0}},
    {"Left", {0x4B, 0}},     {"Right", {0x4D, 0}},    {"End", {0x4F, 0}},
    {"Down", {0x50, 0}},     {"PgDn", {0x51, 0}},     {"Ins", {0x52, 0}},
    {"Del", {0x53, 0}},      {"Break", {0x00, 0x00}}, {"C-Left", {0x73, 0}},
    {"C-Right", {0x74, 0}},  {"C-End", {0x75, 0}},    {"C-PgDn", {0x76, 0}},
    {"C-Home", {0x77, 0}},   {"C-PgUp", {0x84, 0}},   {"C-Up", {0x8D, 0}},
    {"C-Down", {0x91, 0}},   {"C-Ins", {0x92, 0}},    {"C-Del", {0x93, 0}},
    {"A-Home", {0x97, 0}},   {"A-Up", {0x98, 0}},     {"A-PgUp", {0x99, 0}},
    {"A-Left", {0x9B, 0}},   {"A-Right", {0x9D, 0}},  {"A-End", {0x9F, 0}},
    {"A-Down", {0xA0, 0}},   {"A-PgDn", {0xA1, 0}},   {"A-Ins", {0xA2, 0}},
    {"A-Del", {0xA3, 0}},    {"A-BS", {0x0E, 0}},     {"A-Tab", {0xA5, 0}},
    {"A-Enter", {0x1C, 0}},  {"NoGlyph", {0xFF, 0}},
}};

}  // namespace

KeyPress KeyPressForChar(uint8_t ch) {
  if (ch == 0x0D) return {0x1C, 0x0D};
  if (ch == 0x1B) return {0x01, 0x1B};
  if (ch == 0x09) return {0x0F, 0x09};
  if (ch == 0x08) return {0x0E, 0x08};
  // Enter, Tab and Backspace lie in this range but have keys of their own, so they must be caught
  // above. The rest become Ctrl with a letter: 12h gives 'a' + 17 = 'r', scan 13h.
  if (ch >= 1 && ch <= 26) return {ScanOfChar(static_cast<char>('a' + ch - 1)), ch};
  if (ch < 0x80) return {ScanOfChar(static_cast<char>(ch)), ch};
  return {0, ch};
}

std::optional<KeyPress> KeyPressByName(std::string_view name) {
  for (const auto& s : Specials)
    if (s.name == name) return s.key;
  int modifier = 0;
  std::string_view rest = name;
  // More than two characters are required, so stripping a prefix leaves at least one: "A--" is Alt
  // with the minus key.
  if (rest.size() > 2 && rest[1] == '-') {
    switch (rest[0]) {
      case 'S':
        modifier = 1;
        break;
      case 'C':
        modifier = 2;
        break;
      case 'A':
        modifier = 3;
        break;
      default:
        return std::nullopt;
    }
    rest.remove_prefix(2);
  }
  // A lone "F" is too short for this branch and is taken as a character below.
  if (rest.size() >= 2 && rest[0] == 'F' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
    int n = 0;
    for (char c : rest.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12) return std::nullopt;
    return KeyPress{FnScan(n, modifier), 0};
  }
  if (rest.size() == 1) {
    char c = rest[0];
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Upper and lower case give the same press: "C-r" and "C-R" both become scan 13h, character
    // 12h.
    if (modifier == 2 && lower >= 'a' && lower <= 'z')
      return KeyPress{ScanOfChar(lower), static_cast<uint8_t>(lower - 'a' + 1)};
    if (modifier == 2 && c == '\\') return KeyPress{0x00, 0x00};  // Ctrl-\ stands for Ctrl-Break
    if (modifier == 3 && lower >= 'a' && lower <= 'z') return KeyPress{ScanOfChar(lower), 0};
    if (modifier == 3 && c != ' ') {
      // The top row (scan 02h..0Dh) has Alt codes of its own, 78h..83h;
      // the other keys keep their scan code, character 0.
      uint8_t scan = ScanOfChar(c);
      // Alt with the minus key: 0Ch + 76h = 82h.
      if (scan >= 0x02 && scan <= 0x0D) return KeyPress{static_cast<uint8_t>(scan + 0x76), 0};
      if (scan != 0) return KeyPress{scan, 0};
    }
    if (modifier == 2 && c == '@') return KeyPress{0x03, 0x00};
    // Only a character without a prefix stands for itself, so "S-a" ends in nullopt.
    if (modifier == 0 && static_cast<unsigned char>(c) >= 0x20 &&
        static_cast<unsigned char>(c) < 0x7F)
      return KeyPressForChar(static_cast<uint8_t>(c));
  }
  return std::nullopt;
}

std::string KeyPressName(KeyPress key) {
  for (const auto& s : Specials)
    if (s.key == key) return std::string(s.name);
  if (key.ascii == 0) {
    // The code ranges of the four modifiers do not overlap, so a scan code fits at most one pair:
    // 60h is found only as Ctrl with F3.
    for (int modifier = 0; modifier < 4; ++modifier)
      for (int n = 1; n <= 12; ++n)
        if (FnScan(n, modifier) == key.scan) {
          static constexpr const char* prefix[4] = {"", "S-", "C-", "A-"};
          return std::string(prefix[modifier]) + "F" + std::to_string(n);
        }
    if (key.scan >= 0x78 && key.scan <= 0x83) return std::string("A-") + TopRow[key.scan - 0x78];
    if (key.scan == 0x03) return "C-@";
    // Scan codes up to 0Dh are passed over, because Alt gives the top row the codes 78h..83h
    // handled above.
    for (const auto& k : MainBlock)
      if (k.scan == key.scan && k.scan > 0x0D) {
        // Letters are named in upper case, other keys by their unshifted character; KeyPressByName
        // reads both back.
        bool letter = k.lower >= 'a' && k.lower <= 'z';
        return std::string("A-") + (letter ? k.upper : k.lower);
      }
  }
  // The scan code has already told Enter from Ctrl-M: 1Ch with 0Dh was named above, 32h with 0Dh
  // becomes "C-M".
  if (key.ascii >= 1 && key.ascii <= 26)
    return std::string("C-") + static_cast<char>('A' + key.ascii - 1);
  if (key.ascii >= 0x20 && key.ascii < 0x7F)
    return std::string("'") + static_cast<char>(key.ascii) + "'";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "char %02Xh", key.ascii);
  return buffer;
}

}  // namespace platform

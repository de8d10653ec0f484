#include "ui/screen_name.h"

#include <cstdint>
#include <optional>

#include "platform/cp437.h"

namespace ui {
namespace {

constexpr char Placeholder = '?';

// Decodes one UTF-8 character at s[i] and moves i past it. A byte that does
// not start a well-formed sequence gives nullopt and is passed alone.
std::optional<char32_t> DecodeUtf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = (lead & 0xE0) == 0xC0   ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  if (extra < 0) {
    ++i;
    return std::nullopt;
  }
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

std::string ScreenName(const std::string& name) {
  std::string shown;
  for (size_t i = 0; i < name.size();) {
    std::optional<char32_t> cp = DecodeUtf8(name, i);
    std::optional<uint8_t> glyph;
    if (cp && *cp >= 0x20 && *cp != 0x7F) glyph = platform::UnicodeToCp437(*cp);
    char c = glyph ? static_cast<char>(*glyph) : Placeholder;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    shown += c;
  }
  return shown;
}

}  // namespace ui

/*
 * Decodes a UTF-8 name one character at a time into one glyph byte each; the upper-cased form then
 * works on those finished bytes.
 */
#include "ui/screen_name.h"

#include <cstdint>
#include <optional>

#include "platform/cp437.h"
#include "platform/upper_case.h"

namespace ui {
namespace {

constexpr char Placeholder = '?';

}  // namespace

std::string ScreenName(const std::string& name) {
  std::string shown = ScreenNameAsIs(name);
  for (char& c : shown) c = platform::UpperCase(c);
  return shown;
}

std::string ScreenNameAsIs(const std::string& name) {
  std::string shown;
  for (size_t i = 0; i < name.size();) {
    // The loop has no step of its own: this call must advance i, even on failure.
    std::optional<char32_t> cp = platform::DecodeUtf8(name, i);
    std::optional<uint8_t> glyph;
    if (cp && *cp >= 0x20 && *cp != 0x7F) glyph = platform::UnicodeToCp437(*cp);
    char c = glyph ? static_cast<char>(*glyph) : Placeholder;
    shown += c;
  }
  return shown;
}

}  // namespace ui

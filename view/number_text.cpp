#include "view/number_text.h"

#include "config/config_block.h"

namespace view {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

std::string RightAligned(std::string digits, size_t width) {
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

// The digit's value in "0123456789ABCDEF" (either case), or -1.
int HexDigitValue(char c) {
  if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  for (int d = 0; d < 16; ++d)
    if (HexDigits[d] == c) return d;
  return -1;
}

int32_t ParseHex(const std::string& text) {
  uint32_t result = 0;
  const size_t length = text.size();
  for (size_t i = length; i >= 1; --i) {
    int d = HexDigitValue(text[i - 1]);
    // A character that is no hex digit makes the whole text unreadable, as
    // in decimal: the callers then see 0 and reject or clamp it.
    if (d < 0) return 0;
    result += static_cast<uint32_t>(d) * PowerOf(16, static_cast<uint16_t>(length - i));
  }
  return static_cast<int32_t>(result);
}

int32_t ParseDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return 0;
  uint32_t magnitude = 0;
  if (text[i] == '$') {
    if (++i >= text.size()) return 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
      int d = HexDigitValue(text[i]);
      if (d < 0) return 0;
      if (significant > 0 || d != 0) ++significant;
      if (significant > 8) return 0;
      magnitude = (magnitude << 4) | static_cast<uint32_t>(d);
    }
  } else {
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return 0;
      value = value * 10 + static_cast<uint64_t>(text[i] - '0');
      if (value > 0x7FFFFFFFu) return 0;
    }
    magnitude = static_cast<uint32_t>(value);
  }
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

std::string HexText(const uint8_t* source, int n) {
  std::string text;
  text.reserve(static_cast<size_t>(2 * n));
  for (int i = n - 1; i >= 0; --i) {
    text += HexDigits[source[i] >> 4];
    text += HexDigits[source[i] & 0x0F];
  }
  return text;
}

std::string HexText8(uint8_t value) {
  return HexText(&value, 1);
}

std::string HexText16(uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return HexText(bytes, 2);
}

std::string HexText32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return HexText(bytes, 4);
}

std::string NumberText16(uint16_t value) {
  if (config::HexValues) return " " + HexText16(value);
  return RightAligned(std::to_string(value), 5);
}

std::string NumberText32(int32_t value) {
  if (config::HexValues) return HexText32(static_cast<uint32_t>(value));
  return RightAligned(std::to_string(value), 8);
}

std::string NumberText64(int64_t value) {
  if (!config::HexValues) return RightAligned(std::to_string(value), 8);
  std::string digits;
  uint64_t rest = static_cast<uint64_t>(value);
  do {
    digits.insert(digits.begin(), HexDigits[rest & 0x0F]);
    rest >>= 4;
  } while (rest != 0);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return digits;
}

int32_t ParseNumber(const std::string& text) {
  return config::HexValues ? ParseHex(text) : ParseDecimal(text);
}

uint32_t PowerOf(uint16_t base, uint16_t exponent) {
  if (exponent == 0) return 1;
  uint32_t result = base;
  for (int i = 1; i < exponent; ++i) result *= base;
  return result;
}

}  // namespace view

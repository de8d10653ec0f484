/*
 * Turns numbers into text and typed text back into numbers. The functions that depend on the radix
 * read config::HexValues at each call, so a switch of the flag takes effect with the next number.
 * The formatters build on HexText or std::to_string and pad the digits. The parsers share
 * templates that work in unsigned arithmetic of 32 or 64 bits and answer 0 for unreadable text;
 * IsCountText tells that 0 from a typed zero.
 */
#include "view/number_text.h"

#include <limits>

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

// Hex: every character a hex digit, arithmetic in the width of Unsigned
// that wraps.
template <typename Unsigned>
Unsigned ParseHex(const std::string& text) {
  Unsigned result = 0;
  for (char c : text) {
    int d = HexDigitValue(c);
    // A character that is no hex digit makes the whole text unreadable, as
    // in decimal: the callers then see 0 and reject or clamp it.
    if (d < 0) return 0;
    // Digits beyond the width push the top ones out: in 32 bits 123456789 becomes 23456789.
    result = static_cast<Unsigned>(result * 16 + static_cast<Unsigned>(d));
  }
  return result;
}

// Decimal with an optional sign, or '$' and hex digits; a magnitude beyond
// the signed range of Unsigned, or more significant hex digits than it
// holds, gives 0.
template <typename Unsigned>
Unsigned ParseDecimal(const std::string& text) {
  constexpr Unsigned Highest = std::numeric_limits<Unsigned>::max() / 2;
  constexpr int HexDigitsHeld = static_cast<int>(2 * sizeof(Unsigned));
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return 0;
  Unsigned magnitude = 0;
  if (text[i] == '$') {
    if (++i >= text.size()) return 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
      int d = HexDigitValue(text[i]);
      if (d < 0) return 0;
      // Leading zeros are not counted, so $00000000FF has two significant digits and is read as
      // 255.
      if (significant > 0 || d != 0) ++significant;
      if (significant > HexDigitsHeld) return 0;
      magnitude = static_cast<Unsigned>((magnitude << 4) | static_cast<Unsigned>(d));
    }
  } else {
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return 0;
      const Unsigned d = static_cast<Unsigned>(text[i] - '0');
      // Tests for magnitude * 10 + d > Highest without overflowing. In 32 bits, 214748364 followed
      // by 7 passes and gives 2147483647; followed by 8 the limit is 214748363 and the text gives
      // 0.
      if (magnitude > (Highest - d) / 10) return 0;
      magnitude = static_cast<Unsigned>(magnitude * 10 + d);
    }
  }
  // Unsigned subtraction wraps to the two's complement pattern, which the callers' signed cast
  // turns into the negative number.
  return negative ? static_cast<Unsigned>(Unsigned{0} - magnitude) : magnitude;
}

template <typename Unsigned>
Unsigned ParseInRadix(const std::string& text) {
  return config::HexValues ? ParseHex<Unsigned>(text) : ParseDecimal<Unsigned>(text);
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
  // Splitting by shifts fixes the byte order whatever the machine's own: 0x1234 gives 34, 12,
  // which HexText reads backwards as 1234.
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
  // Here -1 gives FFFFFFFF; a value below INT32_MIN goes on to all 16 digits.
  if (value < 0 && value >= INT32_MIN) return NumberText32(static_cast<int32_t>(value));
  std::string digits;
  uint64_t rest = static_cast<uint64_t>(value);
  do {
    digits.insert(digits.begin(), HexDigits[rest & 0x0F]);
    rest >>= 4;
  } while (rest != 0);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return digits;
}

std::string NumberText64(int64_t value, int width) {
  std::string text = NumberText64(value);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<size_t>(width) - text.size(), config::HexValues ? '0' : ' ');
  return text;
}

int32_t ParseNumber(const std::string& text) {
  return static_cast<int32_t>(ParseInRadix<uint32_t>(text));
}

int64_t ParseNumber64(const std::string& text) {
  return static_cast<int64_t>(ParseInRadix<uint64_t>(text));
}

bool IsCountText(const std::string& text) {
  if (text.find('-') != std::string::npos) return false;
  if (ParseNumber64(text) != 0) return true;
  // A 0 that is a zero typed, not a text that could not be read.
  size_t i = 0;
  // ParseDecimal accepts these prefixes and ParseHex does not, so they are skipped in decimal
  // only.
  if (!config::HexValues) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '+') ++i;
    if (i < text.size() && text[i] == '$') ++i;
  }
  // At least one character must remain, and nothing but zeros: a lone + or $ fails, and so does
  // hex 1 with sixteen zeros behind it, which wrapped to 0.
  return i < text.size() && text.find_first_not_of('0', i) == std::string::npos;
}

int NumberDigits(int64_t value) {
  const uint64_t radix = config::HexValues ? 16 : 10;
  // Negating after the cast also works for INT64_MIN, whose magnitude no int64_t holds.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  int digits = 1;
  // For 255 in hex, 255 / 16 = 15 is below the radix, so the count stops at 2.
  while (magnitude >= radix) {
    magnitude /= radix;
    ++digits;
  }
  return digits;
}

uint32_t PowerOf(uint16_t base, uint16_t exponent) {
  if (exponent == 0) return 1;
  uint32_t result = base;
  // The result already holds one factor, so the loop adds exponent - 1 more: 10 to the power 3
  // multiplies twice.
  for (int i = 1; i < exponent; ++i) result *= base;
  return result;
}

}  // namespace view

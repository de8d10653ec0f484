// Numbers as the user sees and types them outside the hex dump. One flag,
// config::HexValues, chooses the radix of all of them: fixed-width
// hexadecimal when on, decimal when off.
#pragma once

#include <cstdint>
#include <string>

namespace view {

// 2 x n upper-case hex digits of n bytes at source, taken from the last byte
// to the first: a little-endian number comes out most significant first.
std::string HexText(const uint8_t* source, int n);

// HexText of the bytes of a value as the program stores it (little-endian).
std::string HexText8(uint8_t value);
std::string HexText16(uint16_t value);
std::string HexText32(uint32_t value);

// 5 characters: a blank and four hex digits, or the unsigned value
// right-aligned.
std::string NumberText16(uint16_t value);

// 8 characters: eight hex digits (two's complement), or the signed value
// right-aligned (longer, unpadded, when it needs more than 8).
std::string NumberText32(int32_t value);

// A sector number or a byte offset in a target, which 32 bits do not hold:
// NumberText32's form while the value fits it (eight hex digits, or decimal
// right-aligned in eight; an empty target's last sector, -1, as FFFFFFFF),
// and as many digits as it needs beyond.
std::string NumberText64(int64_t value);

// NumberText64 right-aligned in at least `width` characters: blanks before
// decimal digits, zeros before hex ones, as the 8-character form has them.
std::string NumberText64(int64_t value, int width);

// The value of a typed text; 0 for a text it cannot read. Hex: every
// character a hex digit of either case, 32-bit arithmetic that wraps (an
// empty text, or any other character, gives 0). Decimal: leading blanks, an
// optional sign, then decimal digits or '$' and up to 8 significant hex
// digits, and nothing after them; a decimal magnitude above 2^31 - 1 gives 0.
int32_t ParseNumber(const std::string& text);

// ParseNumber in 64 bits, for byte offsets: hex wraps at 64 bits, a decimal
// magnitude above 2^63 - 1 or more than 16 significant '$' digits give 0.
int64_t ParseNumber64(const std::string& text);

// Whether a typed text is a count of sectors, bytes or records in the radix
// of HexValues: a text ParseNumber64 reads (so not the 0 it gives a text it
// cannot read), without a minus sign. "abc" in decimal, "0x10", "12 34" and
// "-5" are not.
bool IsCountText(const std::string& text);

// How many digits value has in the radix of HexValues (its magnitude's).
int NumberDigits(int64_t value);

// base to the power exponent in 32-bit arithmetic that wraps (0 to 8).
uint32_t PowerOf(uint16_t base, uint16_t exponent);

}  // namespace view

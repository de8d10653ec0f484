// What the bytes at one place of a sector mean as numbers, dates and
// identifiers: the lines the value inspector shows. Pure: the caller passes
// the bytes that exist from that place on, so nothing is ever read beyond
// the sector's valid bytes; a value that needs more is "n/a".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace view {

// The inspector's lines for the bytes from `bytes` on, `available` of them
// (0 to 512). Unsigned integers in hex when `hex` is set. Each line is at
// most ByteValueWidth characters of code page 437.
constexpr int ByteValueWidth = 76;
std::vector<std::string> DescribeBytes(const uint8_t* bytes, int available, bool hex);

// The single values, for the lines above and for tests.
std::string FormatDosDateTime(uint16_t time, uint16_t date);  // "1980-01-01 00:00:00"
std::string FormatFileTime(uint64_t ticks);    // 100 ns since 1601: "1601-01-01 00:00:00.0000000"
std::string FormatUnixTime(int64_t seconds);   // "1970-01-01 00:00:00", or "out of range"
std::string FormatGuid(const uint8_t* bytes);  // mixed-endian, as uuidgen prints it
std::string FormatFloat32(uint32_t bits);
std::string FormatFloat64(uint64_t bits);
// The UTF-8 character starting at the bytes: "U+00E9 é" (the glyph where
// code page 437 has one), or "invalid".
std::string FormatUtf8Char(const uint8_t* bytes, int available);

}  // namespace view

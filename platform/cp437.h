// Code page 437: every byte is a glyph. Output maps a byte to its Unicode
// twin; input maps typed Unicode back to the byte where a glyph exists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point shown for a screen byte. 00h shows as a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte whose glyph is this code point, if any. ASCII maps to itself
// (control characters excepted).
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);

// UTF-8 of the glyph of a byte, and of a whole byte string.
std::string Cp437GlyphUtf8(uint8_t byte);
std::string Cp437ToUtf8(const std::string& bytes);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// How many bytes the UTF-8 sequence that starts with this byte has: 1 for
// ASCII, 2 to 4 for a lead byte, 0 for a byte that starts none (a
// continuation byte, FEh, FFh).
int Utf8Length(uint8_t lead);

// Decodes the UTF-8 character at s[i] and moves i past it. A byte that does
// not start a well-formed sequence gives nullopt and is passed over alone.
std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& i);

}  // namespace platform

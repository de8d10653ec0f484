/*
 * Turns mapfile text into a Mapfile and back, purely in memory. Parsing takes one line at a time,
 * splits it into fields and converts the numbers; the first line with content must be the status
 * line, and each later one is a block checked against the block before it. The first broken rule
 * ends the parse with a fresh result that carries just the line and reason. Formatting checks
 * nothing and writes the values as they stand.
 */
#include "sectors/mapfile.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace sectors {
namespace {

constexpr int64_t MapUnit = 512;

// Counting '\r' as blank lets lines that end in CR LF parse like those that end in LF.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The fields are views into the caller's text, so they last no longer than it does. None is ever
// empty, which lets callers look at a field's first character unchecked.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every base used, so the caller's one test, digit >= base, also refuses signs and
  // letters.
  return 99;
}

// A non-negative number as C's strtoll with base 0 reads it, all of the
// field; nothing when it is not one or does not fit in 63 bits.
std::optional<int64_t> Number(std::string_view text) {
  int base = 10;
  // A bare "0x" is too short for this branch; it goes on as octal and is refused at the 'x'. A
  // lone "0" stays decimal.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    base = 8;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    const int digit = DigitValue(c);
    if (digit >= base) return std::nullopt;
    // Tested before multiplying, since signed overflow is undefined. In decimal,
    // 922337203685477580 may still take a 7 (giving INT64_MAX) but not an 8.
    if (value > (INT64_MAX - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

bool IsBlockStatus(char c) {
  return c == '?' || c == '*' || c == '/' || c == '-' || c == '+';
}

// The current status of the status line: a block status, or one of the
// phases that have no block status of their own (filling, generating,
// approximate).
bool IsCurrentStatus(char c) {
  return IsBlockStatus(c) || c == 'F' || c == 'G' || c == 'A';
}

MapParse Refused(int line, const char* reason) {
  MapParse parse;
  parse.line = line;
  parse.reason = reason;
  return parse;
}

std::string Hex(int64_t value, int digits) {
  char text[32];
  // The width leaves out the "0x" and is a minimum: 512 with 8 digits gives 0x00000200, and larger
  // values simply run longer.
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// An untried block ('?') answers false, as a good one does.
bool MapStatusIsBad(char status) {
  return status == '-' || status == '*' || status == '/';
}

MapParse ParseMapfile(std::string_view text) {
  MapParse parse;
  bool statusSeen = false;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline takes all that is left, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty() || fields[0][0] == '#') continue;
    if (!statusSeen) {
      // current_pos current_status [current_pass]
      if (fields.size() < 2 || fields.size() > 3) return Refused(lineNumber, "not a status line");
      const std::optional<int64_t> pos = Number(fields[0]);
      if (!pos) return Refused(lineNumber, "not a position");
      if (fields[1].size() != 1 || !IsCurrentStatus(fields[1][0]))
        return Refused(lineNumber, "not a status");
      parse.map.currentPos = *pos;
      parse.map.currentStatus = fields[1][0];
      if (fields.size() == 3) {
        const std::optional<int64_t> pass = Number(fields[2]);
        if (!pass || *pass < 1 || *pass > 5) return Refused(lineNumber, "not a pass");
        parse.map.currentPass = static_cast<int>(*pass);
      }
      statusSeen = true;
      continue;
    }
    if (fields.size() != 3) return Refused(lineNumber, "not a block line");
    const std::optional<int64_t> pos = Number(fields[0]);
    const std::optional<int64_t> size = Number(fields[1]);
    if (!pos || !size) return Refused(lineNumber, "not a number");
    if (fields[2].size() != 1 || !IsBlockStatus(fields[2][0]))
      return Refused(lineNumber, "not a status");
    if (*size <= 0) return Refused(lineNumber, "a size of 0");
    if (*pos % MapUnit != 0) return Refused(lineNumber, "not on a sector");
    // Keeps pos + size within 63 bits, so the sums below cannot overflow when this block is the
    // last one.
    if (*size > INT64_MAX - *pos) return Refused(lineNumber, "past the end of numbers");
    if (!parse.map.blocks.empty()) {
      const MapBlock& last = parse.map.blocks.back();
      if (*pos < last.pos + last.size) return Refused(lineNumber, "overlaps the block before");
      // After a block at 0 of size 0x400 the next must start at exactly 0x400. With the 512-byte
      // rule on positions, just the final block can have a size that is no multiple of 512.
      if (*pos > last.pos + last.size) return Refused(lineNumber, "a gap before it");
    }
    parse.map.blocks.push_back({*pos, *size, fields[2][0]});
  }
  if (!statusSeen) return Refused(std::max(lineNumber, 1), "no status line");
  parse.ok = true;
  return parse;
}

std::string FormatMapfile(const Mapfile& map) {
  std::string text =
      "# Mapfile. Created by Dexlon\n"
      "# current_pos  current_status  current_pass\n";
  text += Hex(map.currentPos, 8) + "     " + map.currentStatus + "               " +
          std::to_string(map.currentPass) + "\n";
  text += "#      pos        size  status\n";
  for (const MapBlock& block : map.blocks)
    text += Hex(block.pos, 8) + "  " + Hex(block.size, 8) + "  " + block.status + "\n";
  return text;
}

}  // namespace sectors

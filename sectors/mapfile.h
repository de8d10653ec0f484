// The rescue mapfile (the format of ddrescue, exactly): comment lines
// starting with '#', a status line (current position, current status and,
// optionally, the current pass), then one line per block, "pos size
// status", in bytes, contiguous and non-overlapping. Numbers are written in
// hex (0x...); read as C reads them (0x hex, a leading 0 octal, decimal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sectors {

struct MapBlock {
  int64_t pos = 0;
  int64_t size = 0;
  char status = '?';  // '?' untried, '*' untrimmed, '/' unscraped, '-' bad, '+' good
  bool operator==(const MapBlock&) const = default;
};

struct Mapfile {
  int64_t currentPos = 0;
  char currentStatus = '?';
  int currentPass = 1;
  std::vector<MapBlock> blocks;
};

// The status characters of blocks that hold no good data yet: bad sectors
// to an editor.
bool MapStatusIsBad(char status);

struct MapParse {
  bool ok = false;
  int line = 0;        // the line that was refused, 1-based
  std::string reason;  // why, in a few words
  Mapfile map;
};

// Reads a mapfile's text. A malformed map (a line that is no status or
// block line, a status character that does not exist, a size of 0 or less,
// a position that is not a multiple of 512 bytes, a block that overlaps
// the one before or leaves a gap after it, a number too large) is refused
// with its line, and nothing of it is kept.
MapParse ParseMapfile(std::string_view text);

// The text of a mapfile, as ddrescue writes one.
std::string FormatMapfile(const Mapfile& map);

}  // namespace sectors

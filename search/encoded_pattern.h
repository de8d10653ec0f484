// A text in today's encodings: what the user typed, read as Unicode, and its
// byte forms in UTF-8, UTF-16LE and UTF-16BE, each byte with the one its
// letter's other case has (ASCII and Latin-1 letters, when case is ignored).
// And the search of one such form through a stretch of bytes, fast enough to
// run the three side by side at the speed of the reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace search {

// The typed text (code page 437 bytes, as the line editor holds them) as
// code points. \u{...} with 1 to 6 hex digits stands for a character the
// keyboard cannot type; any other backslash is itself. Empty when an
// escape names no character (above 10FFFFh, or a surrogate).
std::u32string TypedTextToUnicode(const std::string& typed);

struct EncodedPattern {
  const char* encoding = "";   // "UTF-8", "UTF-16LE", "UTF-16BE"
  std::vector<uint8_t> bytes;  // the text in this encoding
  std::vector<uint8_t> other;  // per byte: the other case's byte, or the byte itself
  int first = 0, second = 0;   // the filter's two positions in it
};

// The three forms, in that order; forms whose bytes equal an earlier one's
// are left out (never for a text of letters, which differ in UTF-16). Their
// filter positions are the general table's until data is sampled.
std::vector<EncodedPattern> EncodeText(const std::u32string& text, bool ignoreCase);

// Picks each pattern's two filter positions from a sample of the data
// searched, as the search within a sector picks its own (filter_choice.h):
// the pair whose bytes agree least often in it.
void ChooseFilterPositions(std::vector<EncodedPattern>& patterns, const uint8_t* sample,
                           size_t sampleBytes);

// The first position p >= from of data[0 .. length) where the pattern
// lies whole, or -1. SearchTailBytes bytes after data + length must be
// readable; what they hold never changes the answer.
constexpr int SearchTailBytes = 32;
int64_t FindEncoded(const EncodedPattern& pattern, const uint8_t* data, int64_t length,
                    int64_t from);

// The same, one position at a time (where no vector engine is, and tests).
int64_t FindEncodedPortable(const EncodedPattern& pattern, const uint8_t* data, int64_t length,
                            int64_t from);

}  // namespace search

// Whether a sector holds a match, answered fast enough to keep up with the
// reads: the pattern's two rarest bytes are compared for 16 or 32 starting
// positions at once (SSE2, or AVX2 where the processor has it), and only
// positions where both agree are compared in full. The answer is exact; the
// sector of a match then goes through SearchSector for everything the user
// sees.
#pragma once

#include <cstdint>
#include <string>

namespace search {

// Bytes after a sector's valid bytes that the filter may read (and ignore).
constexpr int SectorTailBytes = 32;

struct MatchFilter {
  std::string pattern;  // folded (a-z as A-Z) when ignoreCase
  bool ignoreCase = false;
  int first = 0, second = 0;                // offsets in the pattern of the two filter bytes
  uint8_t firstByte = 0, firstOther = 0;    // the byte and its other case
  uint8_t secondByte = 0, secondOther = 0;  // (the byte itself when not a letter)
};

// The filter for a non-empty pattern.
MatchFilter PrepareFilter(const std::string& pattern, bool ignoreCase);

enum class MatchEngine { Portable, Sse2, Avx2 };

// The fastest engine this processor runs.
MatchEngine BestEngine();

// Whether the pattern starts anywhere in sector[0, validBytes) and ends
// within validBytes. SectorTailBytes bytes after validBytes must be
// readable; what they hold never changes the answer.
bool SectorHoldsMatch(const MatchFilter& filter, const uint8_t* sector, int validBytes);

// The same with a chosen engine (each engine's tests).
bool SectorHoldsMatchWith(MatchEngine engine, const MatchFilter& filter, const uint8_t* sector,
                          int validBytes);

}  // namespace search

// Which sectors hold a match, answered fast enough to keep up with the
// reads: the pattern's two rarest bytes are compared for 16 or 32 starting
// positions at once (SSE2, or AVX2 where the processor has it), and only
// positions where both agree are compared in full. Each sector is matched
// on its own, as the search defines it; the answer is exact. The sector of
// a match then goes through SearchSector for everything the user sees.
#pragma once

#include <cstdint>
#include <string>

namespace search {

// Bytes after a sector's valid bytes that the filter may read (and ignore).
constexpr int SectorTailBytes = 64;

struct MatchFilter {
  std::string pattern;  // folded (a-z as A-Z) when ignoreCase
  bool ignoreCase = false;
  int first = 0, second = 0;                // offsets in the pattern of the two filter bytes
  uint8_t firstByte = 0, firstOther = 0;    // the byte and its other case
  uint8_t secondByte = 0, secondOther = 0;  // (the byte itself when not a letter)
};

// The filter for a non-empty pattern, its bytes by how common each byte is
// on disks in general (byte_rarity.h).
MatchFilter PrepareFilter(const std::string& pattern, bool ignoreCase);

// The filter whose two bytes agree least often in a sample of the data to
// be searched (filter_choice.cpp): the pairs of the pattern's offsets are
// counted in it, so no data makes most positions candidates while another
// pair would make few (ABAB... searched for ABABABBA). Among pairs the
// sample cannot tell apart, the general table decides.
MatchFilter PrepareFilter(const std::string& pattern, bool ignoreCase, const uint8_t* sample,
                          size_t sampleBytes);

enum class MatchEngine { Portable, Sse2, Avx2 };

// The fastest engine this processor runs.
MatchEngine BestEngine();

// Of `count` consecutive 512-byte sectors, the index of the first that
// holds the pattern at a position where it ends within its first
// validBytes bytes; `count` when none does. SectorTailBytes bytes after the
// last sector's valid bytes must be readable; what they hold never changes
// the answer.
int FirstSectorHoldingMatch(const MatchFilter& filter, const uint8_t* sectors, int count,
                            int validBytes);

// The same with a chosen engine (each engine's tests). An engine this
// processor lacks answers through the portable one.
int FirstSectorHoldingMatchWith(MatchEngine engine, const MatchFilter& filter,
                                const uint8_t* sectors, int count, int validBytes);

}  // namespace search

// Where a search's filter looks first: the two positions of a pattern whose
// bytes are compared for many starting positions at once before any
// candidate is compared in full. Shared by the search within a sector
// (fast_match.h) and the search of a text in several encodings
// (encoded_pattern.h): in both, each position of a pattern takes a byte and
// maybe its other case.
#pragma once

#include <cstddef>
#include <cstdint>

namespace search {

// A pattern as the filter sees it: at each position, the byte and the other
// byte that position takes too (the byte itself where it takes one only).
struct PatternBytes {
  const uint8_t* bytes;
  const uint8_t* other;
  int length;
};

struct FilterPositions {
  int first = 0;   // the rarer of the two: the portable engines look for it alone
  int second = 0;  // another byte where the pattern has one
};

// By how common each byte is on disks in general (byte_rarity.h): the
// rarest position, then the rarest of another byte; a pattern of one byte
// repeated is filtered on its two ends.
FilterPositions TableFilterPositions(const PatternBytes& pattern);

// The pair whose bytes agree least often in a sample of the data to be
// searched: the pairs are counted in the data itself, so no data makes most
// positions candidates while another pair would make few (ABAB... searched
// for ABABABBA, or zeros for a UTF-16 text). Among pairs the sample cannot
// tell apart, and without a sample, the table decides.
FilterPositions SampledFilterPositions(const PatternBytes& pattern, const uint8_t* sample,
                                       size_t sampleBytes);

}  // namespace search

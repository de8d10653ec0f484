// The search's fast sector filter against the plain comparison the search
// is defined by: for any pattern, case setting, run of sectors and count of
// valid bytes, every engine (portable, SSE2, AVX2 where the processor has
// it) names the same first sector as a position-by-position comparison.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "search/char_fold.h"
#include "search/fast_match.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

bool Equal(uint8_t a, uint8_t b, bool ignoreCase) {
  return ignoreCase ? search::FoldCase(a) == search::FoldCase(b) : a == b;
}

int Reference(const std::string& pattern, bool ignoreCase, const uint8_t* sectors, int count,
              int validBytes) {
  const int length = static_cast<int>(pattern.size());
  for (int s = 0; s < count; ++s) {
    const uint8_t* sector = sectors + s * 512;
    for (int i = 0; i + length <= validBytes; ++i) {
      int k = 0;
      while (k < length && Equal(sector[i + k], static_cast<uint8_t>(pattern[k]), ignoreCase)) ++k;
      if (k == length) return s;
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const bool ignoreCase = data[0] & 1;
  const int length = 1 + data[1] % 32;
  const int count = 1 + data[2] % 4;
  const int validBytes = 1 + (data[3] | ((data[0] >> 1) << 8)) % 512;
  data += 4;
  size -= 4;
  if (size < static_cast<size_t>(length)) return 0;
  const std::string pattern(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  data += length;
  size -= static_cast<size_t>(length);
  // The sectors: the input's bytes repeated, with the pattern planted where
  // the input says, so matches are found and also just missed.
  std::vector<uint8_t> sectors(static_cast<size_t>(count) * 512 + search::SectorTailBytes, 0);
  for (size_t i = 0; i < sectors.size() && size > 0; ++i) sectors[i] = data[i % size];
  if (size >= 2) {
    const size_t at = (data[0] | (data[1] << 8)) % (count * 512);
    for (int k = 0; k < length && at + static_cast<size_t>(k) < sectors.size(); ++k)
      sectors[at + static_cast<size_t>(k)] = static_cast<uint8_t>(pattern[k]);
  }
  const int expected = Reference(pattern, ignoreCase, sectors.data(), count, validBytes);
  // The filter by the general table, and the one chosen from the data.
  const search::MatchFilter filters[] = {
      search::PrepareFilter(pattern, ignoreCase),
      search::PrepareFilter(pattern, ignoreCase, sectors.data(), static_cast<size_t>(count) * 512)};
  for (const search::MatchFilter& filter : filters)
    for (search::MatchEngine engine :
         {search::MatchEngine::Portable, search::MatchEngine::Sse2, search::MatchEngine::Avx2})
      FUZZ_CHECK(search::FirstSectorHoldingMatchWith(engine, filter, sectors.data(), count,
                                                     validBytes) == expected,
                 "an engine names another sector than the plain comparison");
  return 0;
}

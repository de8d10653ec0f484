// The AVX2 engine of the fast match: 32 starting positions at once. This
// file alone is compiled for AVX2; it runs only where the processor has it.
#include "search/filter_bytes.h"

#include "search/vector_lanes.h"

#if defined(__AVX2__)
#include "search/match_loop.h"

namespace search {

int FirstHoldingAvx2(const FilterBytes& filter, bool fold, const uint8_t* sectors, int count,
                     int last) {
  return fold ? FirstHoldingVector<Avx2Lanes, true>(filter, sectors, count, last)
              : FirstHoldingVector<Avx2Lanes, false>(filter, sectors, count, last);
}

}  // namespace search
#endif

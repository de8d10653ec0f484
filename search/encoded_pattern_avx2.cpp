// The AVX2 engine of the encoded search: 32 starting positions at once.
// This file alone is compiled for AVX2; it runs only where the processor
// has it.
#include "search/encoded_loop.h"

#include "search/vector_lanes.h"

#if defined(__AVX2__)
namespace search {

int64_t FindEncodedAvx2(const EncodedBytes& p, bool fold, const uint8_t* data, int64_t from,
                        int64_t last) {
  return fold ? FindEncodedVector<Avx2Lanes, true>(p, data, from, last)
              : FindEncodedVector<Avx2Lanes, false>(p, data, from, last);
}

}  // namespace search
#endif

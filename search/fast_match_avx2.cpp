// The AVX2 engine of the fast match: 32 starting positions at once. This
// file alone is compiled for AVX2; it runs only where the processor has it.
#include "search/filter_bytes.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "search/match_loop.h"

namespace search {
namespace {

struct Avx2Lanes {
  using Vector = __m256i;
  static constexpr int Width = 32;
  static Vector Splat(uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }
  static Vector Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const Vector*>(p));
  }
  static Vector Equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
  static Vector Either(Vector a, Vector b) { return _mm256_or_si256(a, b); }
  static Vector Both(Vector a, Vector b) { return _mm256_and_si256(a, b); }
  static uint32_t Bits(Vector v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
};

}  // namespace

int FirstHoldingAvx2(const FilterBytes& filter, bool fold, const uint8_t* sectors, int count,
                     int last) {
  return fold ? FirstHoldingVector<Avx2Lanes, true>(filter, sectors, count, last)
              : FirstHoldingVector<Avx2Lanes, false>(filter, sectors, count, last);
}

}  // namespace search
#endif

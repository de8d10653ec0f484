// The vector registers the search engines run over, as one small interface
// (broadcast, load, compare, either, both, the mask of lanes): SSE2 on every
// x86-64 processor, AVX2 in the files compiled for it. Internal linkage, so
// that an AVX2 file lends its copies to no other code.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace search {
namespace {

// 16 starting positions at once.
struct Sse2Lanes {
  using Vector = __m128i;
  static constexpr int Width = 16;
  static Vector Splat(uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }
  static Vector Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const Vector*>(p));
  }
  static Vector Equal(Vector a, Vector b) { return _mm_cmpeq_epi8(a, b); }
  static Vector Either(Vector a, Vector b) { return _mm_or_si128(a, b); }
  static Vector Both(Vector a, Vector b) { return _mm_and_si128(a, b); }
  static uint16_t Bits(Vector v) { return static_cast<uint16_t>(_mm_movemask_epi8(v)); }
};

#if defined(__AVX2__)
// 32 starting positions at once.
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
#endif

}  // namespace
}  // namespace search
#endif

// The vector loop of the encoded search, over the registers of its width:
// per block of starting positions, the two filter bytes compared (with
// their other case only where case is ignored), and each candidate compared
// in full. Internal linkage on purpose, as in the fast match: the AVX2 file
// is compiled for AVX2 and must not lend its copies to code that runs on
// processors without it; hence plain bytes, no library types.
#pragma once

#include <cstdint>

namespace search {

struct EncodedBytes {
  const uint8_t* bytes;
  const uint8_t* other;
  int64_t length;
  int first, second;
};

// The first position of data[from .. last] where the pattern matches, or -1.
// Loads reach Width - 1 bytes past the last position's filter bytes.
int64_t FindEncodedAvx2(const EncodedBytes& p, bool fold, const uint8_t* data, int64_t from,
                        int64_t last);

namespace {

__attribute__((always_inline)) inline bool EncodedMatchAt(const EncodedBytes& p,
                                                          const uint8_t* at) {
  for (int64_t k = 0; k < p.length; ++k)
    if (at[k] != p.bytes[k] && at[k] != p.other[k]) return false;
  return true;
}

template <typename Lanes, bool Fold>
__attribute__((always_inline)) inline int64_t FindEncodedVector(const EncodedBytes& p,
                                                                const uint8_t* data, int64_t from,
                                                                int64_t last) {
  using Vector = typename Lanes::Vector;
  const Vector a = Lanes::Splat(p.bytes[p.first]), aOther = Lanes::Splat(p.other[p.first]);
  const Vector b = Lanes::Splat(p.bytes[p.second]), bOther = Lanes::Splat(p.other[p.second]);
  for (int64_t i = from; i <= last; i += Lanes::Width) {
    const Vector atFirst = Lanes::Load(data + i + p.first);
    const Vector atSecond = Lanes::Load(data + i + p.second);
    Vector hitFirst = Lanes::Equal(atFirst, a), hitSecond = Lanes::Equal(atSecond, b);
    if (Fold) {
      hitFirst = Lanes::Either(hitFirst, Lanes::Equal(atFirst, aOther));
      hitSecond = Lanes::Either(hitSecond, Lanes::Equal(atSecond, bOther));
    }
    auto mask = Lanes::Bits(Lanes::Both(hitFirst, hitSecond));
    while (mask != 0) {
      const int64_t at = i + __builtin_ctz(mask);
      if (at > last) return -1;
      if (EncodedMatchAt(p, data + at)) return at;
      mask &= mask - 1;
    }
  }
  return -1;
}

}  // namespace
}  // namespace search

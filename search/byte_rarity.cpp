#include "search/byte_rarity.h"

#include <cstring>

namespace search {

int ByteCommonness(uint8_t b) {
  // Filler and padding first, then text by the letters' usual frequency,
  // then the rest of ASCII, then the high half, which is rarest outside
  // compressed or random data (where every byte is as common as another).
  if (b == 0x00) return 1000;
  if (b == 0xFF) return 900;
  if (b == ' ') return 850;
  static const char Letters[] = "etaoinshrdlcumwfgypbvkjxqz";
  if (const char* at = std::strchr(Letters, b); at && b != 0)
    return 800 - 10 * static_cast<int>(at - Letters);
  if (b >= 'A' && b <= 'Z') return 500 + ByteCommonness(static_cast<uint8_t>(b + 32)) / 10;
  if (b >= '0' && b <= '9') return 560;
  if (b == '\n' || b == '\r' || b == '\t' || b == 0x01 || b == 0x02 || b == 0x80) return 540;
  if (b < 0x20) return 420;
  if (b < 0x7F) return 450;  // punctuation
  if (b == 0xFE || b == 0xF0 || b == 0xE0 || b == 0xC0) return 300;
  return 200;
}

}  // namespace search

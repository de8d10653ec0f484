// How common a byte is in what people search: disks and images full of
// zeros and FFh, text, numbers, code. The fast scan filters on a pattern's
// rarest bytes, so a zero-filled disk searched for 00 00 01 is not slowed
// by its zeros.
#pragma once

#include <cstdint>

namespace search {

// Higher is more common. Only the order matters.
int ByteCommonness(uint8_t b);

}  // namespace search

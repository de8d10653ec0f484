// ParseNumber on any text in both radixes, and the numbers the program
// shows read back as themselves: a decimal value as typed, and the eight
// hex digits of NumberText32 in hex mode.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/config_block.h"
#include "tests/fuzz/fuzz_checks.h"
#include "view/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  int32_t value = 0;
  std::memcpy(&value, data + 1, 4);
  const std::string text(reinterpret_cast<const char*>(data + 5), size - 5);

  config::HexValues = false;
  view::ParseNumber(text);
  // Decimal magnitudes stop at 2^31 - 1: -2^31 alone cannot be typed.
  if (value != INT32_MIN) {
    FUZZ_CHECK(view::ParseNumber(std::to_string(value)) == value, "a decimal number read wrongly");
    FUZZ_CHECK(view::ParseNumber(view::NumberText32(value)) == value,
               "a shown decimal number read wrongly");
  }

  config::HexValues = true;
  view::ParseNumber(text);
  const std::string shown = view::NumberText32(value);
  FUZZ_CHECK(view::ParseNumber(shown) == value, "a shown hex number read wrongly");
  // Digits of either case read alike.
  std::string lower = shown;
  for (char& c : lower)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  FUZZ_CHECK(view::ParseNumber(lower) == value, "lower-case hex digits read differently");
  return 0;
}

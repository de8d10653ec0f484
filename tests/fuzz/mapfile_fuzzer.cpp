// The rescue mapfile reader on any input: a map it takes is contiguous, in
// order, of positive sizes on sector boundaries, with known statuses; what
// it takes, written out again, reads back as the same blocks; a map it
// refuses names a line of the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sectors/mapfile.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const sectors::MapParse parse = sectors::ParseMapfile(text);
  if (!parse.ok) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    FUZZ_CHECK(parse.line >= 1 && parse.line <= lines, "a refusal names no line of the input");
    FUZZ_CHECK(!parse.reason.empty(), "a refusal without a reason");
    return 0;
  }
  for (size_t i = 0; i < parse.map.blocks.size(); ++i) {
    const sectors::MapBlock& block = parse.map.blocks[i];
    FUZZ_CHECK(block.size > 0 && block.pos % 512 == 0, "a block of no size or off a sector");
    FUZZ_CHECK(std::string("?*/-+").find(block.status) != std::string::npos, "an unknown status");
    if (i > 0) {
      const sectors::MapBlock& before = parse.map.blocks[i - 1];
      FUZZ_CHECK(before.pos + before.size == block.pos, "blocks that overlap or leave a gap");
    }
  }
  const sectors::MapParse again = sectors::ParseMapfile(sectors::FormatMapfile(parse.map));
  FUZZ_CHECK(again.ok && again.map.blocks == parse.map.blocks &&
                 again.map.currentPos == parse.map.currentPos &&
                 again.map.currentStatus == parse.map.currentStatus &&
                 again.map.currentPass == parse.map.currentPass,
             "a map written out reads back otherwise");
  return 0;
}

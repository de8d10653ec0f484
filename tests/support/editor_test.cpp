/*
 * Reads runs of cells from a row of the headless screen, as text turned from code page 437 into
 * UTF-8 or as raw attribute bytes.
 */
#include "tests/support/editor_test.h"

#include "platform/cp437.h"

namespace testing_support {

std::string Cells(int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c)
    platform::AppendUtf8(text, platform::Cp437ToUnicode(platform::HeadlessHost::Char(row, c)));
  return text;
}

std::vector<uint8_t> Attrs(int row, int col, int count) {
  std::vector<uint8_t> attrs;
  for (int c = col; c < col + count; ++c) attrs.push_back(platform::HeadlessHost::Attr(row, c));
  return attrs;
}

}  // namespace testing_support

// The printed dump of one sector against a small model: a line is 48 hex
// digits (blanks past the valid bytes), a blank, 24 characters and the
// label of its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/print_sector.h"

namespace {

using print::PrintedSectorLines;

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The label column of a sector numbered by `digits` (at most five shown).
std::vector<std::string> Labels(const std::string& digits) {
  std::vector<std::string> labels = {" -",  "  |", "  |", "  |", "  |", "  S", "  e", "  c",
                                     "  t", "  o", "  r", "",    "",    "",    "",    "",
                                     "",    "  |", "  |", "  |", "  |", " -"};
  for (size_t d = 0; d < 5; ++d)
    labels[12 + d] = d < digits.size() ? std::string("  ") + digits[d] : "  |";
  return labels;
}

TEST(PrintLayout, ASectorOfZeros) {
  const std::vector<uint8_t> zeros(512, 0);
  const auto lines = PrintedSectorLines(zeros.data(), 512, 0);
  const auto labels = Labels("0");
  for (size_t k = 0; k < 21; ++k)
    EXPECT_EQ(lines[k], std::string(48, '0') + " " + std::string(24, '.') + labels[k]) << k + 1;
  EXPECT_EQ(lines[21], std::string(16, '0') + std::string(32, ' ') + " " + std::string(8, '.') +
                           std::string(16, ' ') + " -");
  EXPECT_EQ(lines[12], std::string(48, '0') + " " + std::string(24, '.') + "  0");
  EXPECT_EQ(lines[11].size(), 73u) << "line 12 has no label";
  for (const std::string& line : lines) EXPECT_LE(line.size(), 76u);
}

// The last sector of a 1000-byte file: 488 bytes, then blanks.
TEST(PrintLayout, TheValidBytesOfAShortLastSector) {
  std::vector<uint8_t> bytes(512, 0);
  for (int i = 0; i < 488; ++i) bytes[static_cast<size_t>(i)] = 'A';
  const auto lines = PrintedSectorLines(bytes.data(), 488, 1);
  EXPECT_EQ(lines[19], Repeated("41", 24) + " " + std::string(24, 'A') + "  |");
  EXPECT_EQ(lines[20],
            Repeated("41", 8) + std::string(32, ' ') + " AAAAAAAA" + std::string(16, ' ') + "  |");
  EXPECT_EQ(lines[21], std::string(48, ' ') + " " + std::string(24, ' ') + " -");
}

// Up to five digits one a line; a longer number whole, a thousands group a
// line, so that lines 13 to 17 read downwards give it.
TEST(PrintLayout, TheNumberIsWrittenDownwardsInFull) {
  const std::vector<uint8_t> zeros(512, 0);
  struct Case {
    int64_t number;
    std::vector<std::string> cells;  // lines 13 to 17
  } cases[] = {
      {0, {"  0", "  |", "  |", "  |", "  |"}},
      {12, {"  1", "  2", "  |", "  |", "  |"}},
      {65536, {"  6", "  5", "  5", "  3", "  6"}},
      {123456, {"123", "456", "  |", "  |", "  |"}},
      {2147483647, {"  2", "147", "483", "647", "  |"}},
      {4294967297, {"  4", "294", "967", "297", "  |"}},
      {42949672959, {" 42", "949", "672", "959", "  |"}},
      {1099511627775, {"  1", "099", "511", "627", "775"}},  // the highest sector
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const auto lines = PrintedSectorLines(zeros.data(), 512, c.number);
    std::vector<std::string> labels = Labels("");
    for (size_t d = 0; d < 5; ++d) labels[12 + d] = c.cells[d];
    for (size_t k = 0; k < 22; ++k) {
      const std::string& line = lines[k];
      EXPECT_EQ(line.substr(73), labels[k]) << "line " << k + 1;
      EXPECT_LE(line.size(), 76u);
    }
  }
}

// Letters, digits and the common signs print as themselves; control
// bytes, 7Fh and above, and 5Bh-60h and 7Bh-7Eh print as dots.
TEST(PrintLayout, WhichBytesPrintAsThemselves) {
  std::vector<uint8_t> bytes(512, 0);
  const std::string first = " !09:@AZ[\\]^_`az{|}~";
  const std::string shown = " !09:@AZ......az....";
  for (size_t i = 0; i < first.size(); ++i) bytes[i] = static_cast<uint8_t>(first[i]);
  bytes[20] = 0x1F;
  bytes[21] = 0x7F;
  bytes[22] = 0x80;
  bytes[23] = 0xFF;
  const auto lines = PrintedSectorLines(bytes.data(), 512, 0);
  EXPECT_EQ(lines[0].substr(0, 48), "202130393A40415A5B5C5D5E5F60617A7B7C7D7E1F7F80FF");
  EXPECT_EQ(lines[0].substr(49, 24), shown + "....");
}

}  // namespace

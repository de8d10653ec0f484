// The value inspector's decoding: byte strings and the values they must
// show, against independent oracles where the system has one (the C
// library's calendar for today's FILETIME, uuidgen for the GUID form).
#include <gtest/gtest.h>

#include <stdio.h>
#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

#include "view/byte_values.h"

namespace {

using view::DescribeBytes;

// The line of DescribeBytes that holds `label`, or "".
std::string LineWith(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& line : lines)
    if (line.find(label) != std::string::npos) return line;
  return "";
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  bytes.resize(16, 0);
  return bytes;
}

TEST(ByteValues, IntegersInBothByteOrders) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool hex;
    const char* expected;  // a piece of the lines
  } cases[] = {
      {Bytes({0xFF}), false, "u8 255 s8 -1"},
      {Bytes({0x80}), false, "u8 128 s8 -128"},
      {Bytes({0x34, 0x12}), false, "LE u16 4660 s16 4660"},
      {Bytes({0x34, 0x12}), false, "BE u16 13330 s16 13330"},
      {Bytes({0x00, 0x80}), false, "LE u16 32768 s16 -32768"},
      {Bytes({0xFE, 0xFF, 0xFF, 0xFF}), false, "LE u32 4294967294 s32 -2"},
      {Bytes({0x12, 0x34, 0x56, 0x78}), false, "BE u32 305419896 s32 305419896"},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), false,
       "LE u64 18446744073709551615 s64 -1"},
      {Bytes({0x80, 0, 0, 0, 0, 0, 0, 0}), false,
       "BE u64 9223372036854775808 s64 -9223372036854775808"},
      {Bytes({0x34, 0x12}), true, "LE u16 1234 s16 4660"},
      {Bytes({0x01}), true, "u8 01 s8 1"},
      {Bytes({0xEF, 0xBE, 0xAD, 0xDE}), true, "LE u32 DEADBEEF s32 -559038737"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::vector<std::string> lines = DescribeBytes(c.bytes.data(), 16, c.hex);
    EXPECT_NE(LineWith(lines, c.expected), "") << ::testing::PrintToString(lines);
  }
}

TEST(ByteValues, FloatingPointIncludingNanAndInfinities) {
  EXPECT_EQ(view::FormatFloat32(0xBFC00000), "-1.5");
  EXPECT_EQ(view::FormatFloat32(0x7F800000), "inf");
  EXPECT_EQ(view::FormatFloat32(0xFF800000), "-inf");
  EXPECT_EQ(view::FormatFloat32(0x7FC00000), "nan");
  EXPECT_EQ(view::FormatFloat64(0x400921FB54442D18), "3.1415926535897931");
  EXPECT_EQ(view::FormatFloat64(0xFFF0000000000000), "-inf");
  // The big-endian f64 of the bytes 40 09 21 FB 54 44 2D 18 is pi.
  const std::vector<uint8_t> pi = Bytes({0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18});
  EXPECT_NE(LineWith(DescribeBytes(pi.data(), 16, false), "BE f64 3.1415926535897931"), "");
}

TEST(ByteValues, DosDatesAtTheEndsOfTheirRange) {
  EXPECT_EQ(view::FormatDosDateTime(0x0000, 0x0021), "1980-01-01 00:00:00");
  EXPECT_EQ(view::FormatDosDateTime(0xBF7D, 0xFF9F), "2107-12-31 23:59:58");
  EXPECT_EQ(view::FormatDosDateTime(0, 0), "invalid");          // month 0
  EXPECT_EQ(view::FormatDosDateTime(0xC000, 0x21), "invalid");  // hour 24
  // As a directory entry stores them: the time word, then the date word.
  const std::vector<uint8_t> entry = Bytes({0x7D, 0xBF, 0x9F, 0xFF});
  EXPECT_NE(LineWith(DescribeBytes(entry.data(), 16, false), "DOS 2107-12-31 23:59:58"), "");
}

TEST(ByteValues, FileTimeFrom1601ToToday) {
  EXPECT_EQ(view::FormatFileTime(0), "1601-01-01 00:00:00.0000000");
  EXPECT_EQ(view::FormatFileTime(1), "1601-01-01 00:00:00.0000001");
  // Today, through the C library's own calendar.
  const time_t now = time(nullptr);
  const uint64_t ticks = (static_cast<uint64_t>(now) + 11644473600ULL) * 10000000ULL + 42;
  struct tm parts {};
  gmtime_r(&now, &parts);
  char expected[40];
  strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S.0000042", &parts);
  EXPECT_EQ(view::FormatFileTime(ticks), expected);
  // The largest FILETIME lies in the year 60056.
  EXPECT_EQ(view::FormatFileTime(UINT64_MAX).substr(0, 10), "60056-05-2");
}

TEST(ByteValues, UnixTimes) {
  EXPECT_EQ(view::FormatUnixTime(0), "1970-01-01 00:00:00");
  EXPECT_EQ(view::FormatUnixTime(INT32_MAX), "2038-01-19 03:14:07");
  EXPECT_EQ(view::FormatUnixTime(INT32_MIN), "1901-12-13 20:45:52");
  EXPECT_EQ(view::FormatUnixTime(-1), "1969-12-31 23:59:59");
  EXPECT_EQ(view::FormatUnixTime(INT64_MAX), "out of range");
  EXPECT_EQ(view::FormatUnixTime(INT64_MIN), "out of range");
  // 32 bits are signed: FF FF FF FF is one second before 1970.
  const std::vector<uint8_t> minusOne = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_NE(LineWith(DescribeBytes(minusOne.data(), 16, false), "Unix32 1969-12-31 23:59:59"), "");
}

// The bytes of a GUID as Windows stores it, from its text: the first three
// groups little-endian, the last two as they stand.
std::vector<uint8_t> StoredGuid(const std::string& text) {
  std::string hex;
  for (char c : text)
    if (c != '-') hex += c;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < 32; i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  std::swap(bytes[0], bytes[3]);
  std::swap(bytes[1], bytes[2]);
  std::swap(bytes[4], bytes[5]);
  std::swap(bytes[6], bytes[7]);
  return bytes;
}

TEST(ByteValues, GuidAsUuidgenPrintsIt) {
  const std::vector<uint8_t> known = {0x10, 0xb8, 0xa7, 0x6b, 0xad, 0x9d, 0xd1, 0x11,
                                      0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
  EXPECT_EQ(view::FormatGuid(known.data()), "6ba7b810-9dad-11d1-80b4-00c04fd430c8");
  FILE* pipe = popen("uuidgen 2>/dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {};
  const bool read = fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  if (!read) GTEST_SKIP() << "uuidgen is not installed (scripts/setup.sh installs uuid-runtime)";
  const std::string printed = std::string(line).substr(0, 36);
  EXPECT_EQ(view::FormatGuid(StoredGuid(printed).data()), printed);
}

TEST(ByteValues, TextAsCodePageAndUtf8) {
  const std::vector<uint8_t> text = Bytes({0xC3, 0xA9, 'A', 0x00, 0xFF});
  const std::string line = LineWith(DescribeBytes(text.data(), 16, false), "GUID");
  EXPECT_NE(line.find("CP437 \xC3\xA9"
                      "A \xFF"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("UTF-8 U+00E9 \x82"), std::string::npos) << line;  // é is 82h
  EXPECT_EQ(view::FormatUtf8Char(text.data(), 1), "invalid");            // cut short
  const uint8_t euro[] = {0xE2, 0x82, 0xAC};
  EXPECT_EQ(view::FormatUtf8Char(euro, 3), "U+20AC");  // no glyph in code page 437
}

// At the end of a short last sector, nothing past the valid bytes is read:
// the bytes after them are poisoned, and each value that needs them is n/a.
TEST(ByteValues, NothingReadPastTheValidBytes) {
  std::vector<uint8_t> bytes(16, 0xEE);
  bytes[0] = 0x01;
  bytes[1] = 0x02;
  bytes[2] = 0x03;
  const std::vector<std::string> lines = DescribeBytes(bytes.data(), 3, false);
  EXPECT_NE(LineWith(lines, "u8 1 s8 1"), "");
  EXPECT_NE(LineWith(lines, "LE u16 513 s16 513"), "");
  EXPECT_NE(LineWith(lines, "LE u32 n/a s32 n/a"), "");
  EXPECT_NE(LineWith(lines, "LE u64 n/a s64 n/a"), "");
  EXPECT_NE(LineWith(lines, "f32 n/a"), "");
  EXPECT_NE(LineWith(lines, "DOS n/a"), "");
  EXPECT_NE(LineWith(lines, "GUID n/a"), "");
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find('\xEE'), std::string::npos) << line;
    EXPECT_LE(static_cast<int>(line.size()), view::ByteValueWidth) << line;
  }
  for (const std::string& line : DescribeBytes(bytes.data(), 0, false))
    EXPECT_EQ(line.find('\xEE'), std::string::npos) << line;
}

TEST(ByteValues, TheWidestValuesFitTheirLines) {
  std::vector<uint8_t> bytes(16, 0x80);
  for (bool hex : {false, true})
    for (const std::string& line : DescribeBytes(bytes.data(), 16, hex))
      EXPECT_LE(static_cast<int>(line.size()), view::ByteValueWidth) << line;
  std::vector<uint8_t> widest(16, 0xFF);
  widest[6] = 0xEF;  // -1.797...e+308 as a big-endian f64 needs 24 characters
  for (const std::string& line : DescribeBytes(widest.data(), 16, false))
    EXPECT_LE(static_cast<int>(line.size()), view::ByteValueWidth) << line;
}

}  // namespace

#include "view/number_text.h"

#include <gtest/gtest.h>

#include "config/config_block.h"

namespace {

struct HexFlag {
  explicit HexFlag(bool on) { config::HexValues = on; }
  ~HexFlag() { config::HexValues = false; }
};

TEST(NumberText, SixteenBitInBothRadixes) {
  struct Case {
    uint16_t value;
    const char* decimal;
    const char* hex;
  } cases[] = {
      {0, "    0", " 0000"},     {255, "  255", " 00FF"},  {24, "   24", " 0018"},
      {65535, "65535", " FFFF"}, {4096, " 4096", " 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    {
      HexFlag off(false);
      EXPECT_EQ(view::NumberText16(c.value), c.decimal);
    }
    HexFlag on(true);
    EXPECT_EQ(view::NumberText16(c.value), c.hex);
  }
}

TEST(NumberText, ThirtyTwoBitInBothRadixes) {
  struct Case {
    int32_t value;
    const char* decimal;
    const char* hex;
  } cases[] = {
      {5, "       5", "00000005"},
      {-1, "      -1", "FFFFFFFF"},
      {26, "      26", "0000001A"},
      {719, "     719", "000002CF"},
      {209715199, "209715199", "0C7FFFFF"},
      {2147483647, "2147483647", "7FFFFFFF"},
      {-2147483647 - 1, "-2147483648", "80000000"},
      {-12345678, "-12345678", "FF439EB2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    {
      HexFlag off(false);
      EXPECT_EQ(view::NumberText32(c.value), c.decimal);
    }
    HexFlag on(true);
    EXPECT_EQ(view::NumberText32(c.value), c.hex);
  }
}

// Target offsets: the 32-bit form while it holds them, every digit beyond.
TEST(NumberText, SixtyFourBitOffsetsInBothRadixes) {
  struct Case {
    int64_t value;
    const char* decimal;
    const char* hex;
  } cases[] = {
      {1536, "    1536", "00000600"},
      {99999999, "99999999", "05F5E0FF"},
      {100000000, "100000000", "05F5E100"},
      {4294967295LL, "4294967295", "FFFFFFFF"},
      {4294967296LL, "4294967296", "100000000"},
      {1099511627775LL, "1099511627775", "FFFFFFFFFF"},
      {-1, "      -1", "FFFFFFFF"},  // an empty target's last sector, as 32 bits show it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    {
      HexFlag off(false);
      EXPECT_EQ(view::NumberText64(c.value), c.decimal);
    }
    HexFlag on(true);
    EXPECT_EQ(view::NumberText64(c.value), c.hex);
  }
}

TEST(NumberText, HexTextTakesBytesFromTheLastToTheFirst) {
  const uint8_t bytes[] = {0x18, 0x00, 0xAB, 0xCD};
  EXPECT_EQ(view::HexText(bytes, 1), "18");
  EXPECT_EQ(view::HexText(bytes, 2), "0018");
  EXPECT_EQ(view::HexText(bytes, 4), "CDAB0018");
  EXPECT_EQ(view::HexText16(24), "0018");
  EXPECT_EQ(view::HexText8(0x0F), "0F");
}

TEST(ParseNumber, Hexadecimal) {
  HexFlag on(true);
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1f", 31},
      {"1F", 31},
      {"FFFFFFFF", -1},
      {"123456789", 0x23456789},  // the ninth digit's weight is 16^8 = 0
      {"", 0},
      {"0", 0},
      {"7fffffff", 2147483647},
      {"1 ", 0},  // not a hex digit: unreadable
      {"-1", 0},
      {"G", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(view::ParseNumber(c.text), c.value);
  }
}

TEST(ParseNumber, Decimal) {
  HexFlag off(false);
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"  42", 42},
      {"42 ", 0},
      {"-7", -7},
      {"+7", 7},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"$000000001", 1},
      {"$123456789", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"$", 0},
      {"12a", 0},
      {"1 2", 0},
      {"007", 7},
      {"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(view::ParseNumber(c.text), c.value);
  }
}

// Byte offsets past 4 GiB: the 64-bit reading takes what the 32-bit one
// would wrap or refuse.
TEST(ParseNumber, SixtyFourBitsInBothRadixes) {
  struct Case {
    bool hex;
    const char* text;
    int64_t value;
  } cases[] = {
      {true, "100000000", 0x100000000},  // nine hex digits: 4 GiB, not 0
      {true, "1900000200", 0x1900000200},
      {true, "FFFFFFFFFFFFFFFF", -1},
      {true, "10000000000000000", 0},  // the seventeenth digit wraps away
      {true, "12G", 0},
      {false, "4294967808", 4294967808},
      {false, "107374182399", 107374182399},
      {false, "9223372036854775807", INT64_MAX},
      {false, "9223372036854775808", 0},
      {false, "-512", -512},
      {false, "$100000000", 0x100000000},
      {false, "$10000000000000000", 0},  // seventeen significant digits
      {false, "4294967296 ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HexFlag radix(c.hex);
    EXPECT_EQ(view::ParseNumber64(c.text), c.value);
  }
}

// What the number fields take: a text ParseNumber64 reads, zeros that are
// typed zeros, never a minus sign.
TEST(ParseNumber, CountTextsInBothRadixes) {
  struct Case {
    const char* text;
    bool hex, count;
  } cases[] = {
      {"12", false, true},    {"  +7", false, true},    {"$1F", false, true},
      {"0", false, true},     {"  $000", false, true},  {"+0", false, true},
      {"abc", false, false},  {"0x10", false, false},   {"12 34", false, false},
      {"-5", false, false},   {"-0", false, false},     {"$", false, false},
      {"", false, false},     {"12 ", false, false},    {"abc", true, true},
      {"00", true, true},     {"FFFFFFFF", true, true}, {"0x10", true, false},
      {"12 34", true, false}, {"-5", true, false},      {" 1", true, false},
      {"", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.hex ? " hex" : ""));
    HexFlag flag(c.hex);
    EXPECT_EQ(view::IsCountText(c.text), c.count);
  }
}

TEST(NumberText, DigitsInTheRadixInUse) {
  struct Case {
    int64_t value;
    int decimal, hex;
  } cases[] = {
      {0, 1, 1},           {9, 1, 1},         {10, 2, 1},
      {16, 2, 2},          {-1, 1, 1},        {99999, 5, 5},
      {2147483647, 10, 8}, {209715199, 9, 7}, {107374182399, 12, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    {
      HexFlag off(false);
      EXPECT_EQ(view::NumberDigits(c.value), c.decimal);
    }
    HexFlag on(true);
    EXPECT_EQ(view::NumberDigits(c.value), c.hex);
  }
}

TEST(ParseNumber, PowerOfWrapsIn32Bits) {
  EXPECT_EQ(view::PowerOf(16, 0), 1u);
  EXPECT_EQ(view::PowerOf(16, 1), 16u);
  EXPECT_EQ(view::PowerOf(16, 7), 0x10000000u);
  EXPECT_EQ(view::PowerOf(16, 8), 0u);
  EXPECT_EQ(view::PowerOf(10, 3), 1000u);
}

}  // namespace

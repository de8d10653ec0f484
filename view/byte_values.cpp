/*
 * Turns the bytes at one position into eight lines of text, each giving several readings of the
 * same bytes. DescribeBytes hands the pointer and the count to line builders, which check that
 * enough bytes exist before they assemble a value and pass it to a formatter. FILETIME and Unix
 * times both become seconds since 1970 and meet in CivilTime. No state is kept between calls.
 */
#include "view/byte_values.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "platform/cp437.h"

namespace view {
namespace {

const std::string NotAvailable = "n/a";

// Starts at the last byte, so bytes[0] ends up lowest: 34 12 gives 0x1234. The caller has checked
// that n bytes exist; n is at most 8.
uint64_t LittleEndian(const uint8_t* bytes, int n) {
  uint64_t value = 0;
  for (int i = n - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

uint64_t BigEndian(const uint8_t* bytes, int n) {
  uint64_t value = 0;
  for (int i = 0; i < n; ++i) value = value << 8 | bytes[i];
  return value;
}

// Two's complement of the low `bits` bits.
int64_t Signed(uint64_t value, int bits) {
  if (bits == 64) return static_cast<int64_t>(value);
  // Flipping the sign bit and subtracting it extends the sign. With 8 bits, 0xFF becomes 0x7F, and
  // minus 0x80 wraps round to -1; 0x7F becomes 0xFF, and minus 0x80 leaves 127. The bits above the
  // sign must be zero on entry.
  const uint64_t sign = uint64_t{1} << (bits - 1);
  return static_cast<int64_t>((value ^ sign) - sign);
}

std::string Unsigned(uint64_t value, int bits, bool hex) {
  char text[24];
  // Hex is zero-padded to the full width of the type, four bits a digit, so 255 as 16 bits reads
  // 00FF.
  if (hex)
    std::snprintf(text, sizeof text, "%0*" PRIX64, bits / 4, value);
  else
    std::snprintf(text, sizeof text, "%" PRIu64, value);
  return text;
}

std::string SignedText(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return text;
}

// Only lengthens: a text wider than its column is kept whole and pushes the rest of the line to
// the right.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// "u16 65535 s16 -1" for the value of `bits` bits in one byte order.
std::string IntegerPair(const uint8_t* bytes, int available, int bits, bool bigEndian, bool hex) {
  const std::string size = std::to_string(bits);
  const int n = bits / 8;
  // Tested before either read, so a value that would run past the available bytes is never
  // assembled.
  if (available < n) return "u" + size + " " + NotAvailable + " s" + size + " " + NotAvailable;
  const uint64_t value = bigEndian ? BigEndian(bytes, n) : LittleEndian(bytes, n);
  return "u" + size + " " + Unsigned(value, bits, hex) + " s" + size + " " +
         SignedText(Signed(value, bits));
}

std::string Float32At(const uint8_t* bytes, int available, bool bigEndian) {
  if (available < 4) return NotAvailable;
  return FormatFloat32(
      static_cast<uint32_t>(bigEndian ? BigEndian(bytes, 4) : LittleEndian(bytes, 4)));
}

std::string Float64At(const uint8_t* bytes, int available, bool bigEndian) {
  if (available < 8) return NotAvailable;
  return FormatFloat64(bigEndian ? BigEndian(bytes, 8) : LittleEndian(bytes, 8));
}

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
struct CivilDate {
  int64_t year;
  unsigned month, day;
};
CivilDate CivilFromDays(int64_t days) {
  // Moves day 0 to 0000-03-01. Years then start in March, and a leap day is the last day of its
  // year, where it shifts no other month.
  days += 719468;
  // An era is 400 years, 146097 days. Division truncates toward zero, so negative days are lowered
  // first to round down and keep dayOfEra at 0 to 146096.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0; 153 days make up each run of five. For 1970-01-01 dayOfYear is
  // 306, which gives mp 10, day 1 and month 1; January and February belong to the next civil year,
  // so 1969 becomes 1970.
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

constexpr int64_t SecondsPerDay = 86400;

// Seconds since 1970 as "YYYY-MM-DD hh:mm:ss"; empty beyond the years 1 to 99999.
std::string CivilTime(int64_t seconds) {
  int64_t days = seconds / SecondsPerDay;
  int64_t rest = seconds % SecondsPerDay;
  // Division truncates toward zero, so a time before 1970 leaves a negative rest. Second -1
  // becomes day -1 with rest 86399, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += SecondsPerDay;
    --days;
  }
  const CivilDate date = CivilFromDays(days);
  if (date.year < 1 || date.year > 99999) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%04" PRId64 "-%02u-%02u %02d:%02d:%02d", date.year, date.month,
                date.day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  return text;
}

std::string CodePageText(const uint8_t* bytes, int available) {
  std::string text;
  // A zero byte becomes a blank, so the text holds no terminator; other bytes go through as glyph
  // codes.
  for (int i = 0; i < available && i < 8; ++i) text += bytes[i] == 0 ? ' ' : char(bytes[i]);
  return text;
}

std::string DosLine(const uint8_t* bytes, int available) {
  // The time word comes first and the date word second, both little-endian.
  const std::string dos =
      available < 4 ? NotAvailable
                    : FormatDosDateTime(static_cast<uint16_t>(LittleEndian(bytes, 2)),
                                        static_cast<uint16_t>(LittleEndian(bytes + 2, 2)));
  const std::string fileTime =
      available < 8 ? NotAvailable : FormatFileTime(LittleEndian(bytes, 8));
  return Pad("DOS " + dos, 30) + "FILETIME " + fileTime;
}

std::string UnixLine(const uint8_t* bytes, int available) {
  // The 32-bit value is signed: FF FF FF FF is one second before 1970, not a date in 2106.
  const std::string unix32 =
      available < 4 ? NotAvailable : FormatUnixTime(Signed(LittleEndian(bytes, 4), 32));
  const std::string unix64 =
      available < 8 ? NotAvailable : FormatUnixTime(static_cast<int64_t>(LittleEndian(bytes, 8)));
  return Pad("Unix32 " + unix32, 30) + "Unix64 " + unix64;
}

std::string TextLine(const uint8_t* bytes, int available) {
  // FormatGuid takes no count and reads 16 bytes, so the check has to be made here.
  const std::string guid = available < 16 ? NotAvailable : FormatGuid(bytes);
  return Pad("GUID " + guid, 42) + Pad("CP437 " + CodePageText(bytes, available), 16) + "UTF-8 " +
         FormatUtf8Char(bytes, available);
}

}  // namespace

std::string FormatDosDateTime(uint16_t time, uint16_t date) {
  // The date packs 7 bits of year, 4 of month and 5 of day: 0x5821 is 44, 1, 1, or 2024-01-01.
  // Seconds are stored in steps of two.
  const unsigned year = 1980 + (date >> 9), month = date >> 5 & 15, day = date & 31;
  const unsigned hour = time >> 11, minute = time >> 5 & 63, second = (time & 31) * 2;
  // Four zero bytes give month 0 and so read as invalid; stored seconds of 30 and 31 would be 60
  // and 62.
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
    return "invalid";
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", year, month, day, hour, minute,
                second);
  return text;
}

std::string FormatFileTime(uint64_t ticks) {
  // 1601-01-01 lies 11644473600 seconds before 1970-01-01.
  constexpr int64_t SecondsBefore1970 = 11644473600;
  // Dividing before the cast keeps the value well inside int64_t. The largest tick count falls
  // near the year 60000 and the smallest in 1601, so CivilTime never returns an empty text here.
  const auto seconds = static_cast<int64_t>(ticks / 10000000) - SecondsBefore1970;
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, ".%07u", static_cast<unsigned>(ticks % 10000000));
  return CivilTime(seconds) + fraction;
}

std::string FormatUnixTime(int64_t seconds) {
  // Beyond about 3e12 seconds the years have more than five digits.
  constexpr int64_t Limit = int64_t{3} * 1000 * 1000 * 1000 * 1000;
  if (seconds > Limit || seconds < -Limit) return "out of range";
  const std::string text = CivilTime(seconds);
  // Within the limit only the past can still fail: 3e12 seconds is about 95000 years, which stays
  // below year 99999 going forward but lies far before year 1 going back.
  return text.empty() ? "out of range" : text;
}

// The first three groups are little-endian numbers, the last eight bytes print in stored order: 00
// to 0F gives 03020100-0504-0706-0809-0a0b0c0d0e0f.
std::string FormatGuid(const uint8_t* bytes) {
  char text[40];
  std::snprintf(text, sizeof text, "%08" PRIx32 "-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<uint32_t>(LittleEndian(bytes, 4)),
                static_cast<unsigned>(LittleEndian(bytes + 4, 2)),
                static_cast<unsigned>(LittleEndian(bytes + 6, 2)), bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

std::string FormatFloat32(uint32_t bits) {
  char text[32];
  // Nine significant digits tell any two floats apart; a double needs the 17 used in
  // FormatFloat64.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(std::bit_cast<float>(bits)));
  return text;
}

std::string FormatFloat64(uint64_t bits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", std::bit_cast<double>(bits));
  return text;
}

std::string FormatUtf8Char(const uint8_t* bytes, int available) {
  if (available < 1) return NotAvailable;
  // Four bytes are the longest UTF-8 sequence, and fewer are offered when the valid bytes end
  // sooner.
  const std::string_view text(reinterpret_cast<const char*>(bytes),
                              static_cast<size_t>(available < 4 ? available : 4));
  size_t i = 0;
  const std::optional<char32_t> codePoint = platform::DecodeUtf8(text, i);
  if (!codePoint) return "invalid";
  char name[16];
  std::snprintf(name, sizeof name, "U+%04" PRIX32, static_cast<uint32_t>(*codePoint));
  std::string shown = name;
  const std::optional<uint8_t> glyph = platform::UnicodeToCp437(*codePoint);
  // Glyph 0 is left out so that no zero byte gets into the line.
  if (glyph && *glyph != 0) shown += std::string(" ") + char(*glyph);
  return shown;
}

std::vector<std::string> DescribeBytes(const uint8_t* bytes, int available, bool hex) {
  std::string first =
      available < 1 ? "u8 " + NotAvailable + " s8 " + NotAvailable
                    : "u8 " + Unsigned(bytes[0], 8, hex) + " s8 " + SignedText(Signed(bytes[0], 8));
  // The pad widths fit the widest values. A 64-bit pair with its label takes at most 52 of 54
  // columns, and the float after it ends by column 73, inside ByteValueWidth; widening a column
  // must keep to that limit.
  return {
      Pad(first, 16) + Pad("LE " + IntegerPair(bytes, available, 16, false, hex), 30) + "BE " +
          IntegerPair(bytes, available, 16, true, hex),
      Pad("LE " + IntegerPair(bytes, available, 32, false, hex), 38) + "BE " +
          IntegerPair(bytes, available, 32, true, hex),
      Pad("LE " + IntegerPair(bytes, available, 64, false, hex), 54) + "f32 " +
          Float32At(bytes, available, false),
      Pad("BE " + IntegerPair(bytes, available, 64, true, hex), 54) + "f32 " +
          Float32At(bytes, available, true),
      Pad("LE f64 " + Float64At(bytes, available, false), 38) + "BE f64 " +
          Float64At(bytes, available, true),
      DosLine(bytes, available),
      UnixLine(bytes, available),
      TextLine(bytes, available),
  };
}

}  // namespace view

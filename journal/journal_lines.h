// What every line of the journal is made of: bytes as lower-case hex,
// decimal numbers, "key=value" fields in a fixed order, and the checksum
// that closes a line. Internal to journal/ (the format's versions share it).
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "journal/journal_format.h"

namespace journal::lines {

inline std::string Hex(const uint8_t* bytes, size_t count) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 0x0F];
  }
  return text;
}

inline std::string Hex(const std::string& text) {
  return Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::string Hex32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return Hex(bytes, 4);
}

// Closes a line's text with its checksum.
inline std::string Sealed(const std::string& text) {
  return text + " crc=" + Hex32(Crc32(text)) + "\n";
}

inline int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is never written, so it is never read either
}

inline bool ParseHex(const std::string& text, std::vector<uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = DigitValue(text[i]), low = DigitValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

template <typename Number>
inline bool ParseDecimal(const std::string& text, Number& value) {
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A line's fields: "key=value" in a fixed order after the record type.
class Fields {
 public:
  Fields(const std::string& text, size_t from) {
    for (size_t start = from; start <= text.size();) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      tokens_.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  // The value of the next field, which must carry this key.
  bool Next(const char* key, std::string& value) {
    if (next_ >= tokens_.size()) return false;
    const std::string& token = tokens_[next_++];
    const std::string prefix = std::string(key) + "=";
    if (token.compare(0, prefix.size(), prefix) != 0) return false;
    value = token.substr(prefix.size());
    return true;
  }
  template <typename Number>
  bool NextNumber(const char* key, Number& value) {
    std::string text;
    return Next(key, text) && ParseDecimal(text, value);
  }
  // The next field when it carries this key (fields written only for some
  // targets); false, taking nothing, when it does not.
  template <typename Number>
  bool OptionalNumber(const char* key, Number& value, bool& malformed) {
    const std::string prefix = std::string(key) + "=";
    if (next_ >= tokens_.size() || tokens_[next_].compare(0, prefix.size(), prefix) != 0)
      return false;
    malformed = malformed || !ParseDecimal(tokens_[next_++].substr(prefix.size()), value);
    return true;
  }
  bool AllTaken() const { return next_ == tokens_.size(); }

 private:
  std::vector<std::string> tokens_;
  size_t next_ = 0;
};

// A block device's number and a loop device's backing file, at the end of
// a line that names a target: written only for block devices.
inline std::string BlockDeviceFields(const platform::FileSignature& s) {
  std::string fields;
  if (s.deviceNumber != 0) fields += " rdev=" + std::to_string(s.deviceNumber);
  if (s.backingInode != 0)
    fields +=
        " bdev=" + std::to_string(s.backingDevice) + " bino=" + std::to_string(s.backingInode);
  return fields;
}

inline bool ParseDeviceFields(Fields& fields, platform::FileSignature& s) {
  bool malformed = false;
  fields.OptionalNumber("rdev", s.deviceNumber, malformed);
  if (fields.OptionalNumber("bdev", s.backingDevice, malformed) !=
      fields.OptionalNumber("bino", s.backingInode, malformed))
    return false;
  return !malformed && fields.AllTaken();
}

}  // namespace journal::lines

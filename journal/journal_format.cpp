#include "journal/journal_format.h"

#include <array>
#include <charconv>

namespace journal {
namespace {

constexpr char Magic[] = "DEXLON-JOURNAL";
constexpr const char* CrcKey = " crc=";
constexpr size_t MaxRecordBytes = 512;

constexpr std::array<uint32_t, 256> CrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::string Hex(const uint8_t* bytes, size_t count) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 0x0F];
  }
  return text;
}

std::string Hex(const std::string& text) {
  return Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string Hex32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return Hex(bytes, 4);
}

// Closes a line's text with its checksum.
std::string Sealed(const std::string& text) {
  return text + CrcKey + Hex32(Crc32(text)) + "\n";
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is never written, so it is never read either
}

bool ParseHex(const std::string& text, std::vector<uint8_t>& bytes) {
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
bool ParseDecimal(const std::string& text, Number& value) {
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

bool ParseHeader(const std::string& text, JournalHeader& header, std::string& error) {
  const std::string start = std::string(Magic) + " ";
  if (text.compare(0, start.size(), start) != 0) {
    error = "it is not a journal of this program (its first line does not start \"" +
            std::string(Magic) + "\")";
    return false;
  }
  size_t blank = text.find(' ', start.size());
  std::string version = text.substr(start.size(), blank - start.size());
  if (!ParseDecimal(version, header.version) || header.version != FormatVersion) {
    error = "its format version " + version + " is not known here (this program reads version " +
            std::to_string(FormatVersion) + ")";
    return false;
  }
  Fields fields(text, blank == std::string::npos ? text.size() : blank + 1);
  if (blank == std::string::npos || !fields.NextNumber("started", header.started) ||
      !fields.NextNumber("pid", header.pid) || !fields.AllTaken()) {
    error = "line 1 (the header) is damaged";
    return false;
  }
  return true;
}

bool ParseWrite(const std::string& text, WriteRecord& record) {
  Fields fields(text, 2);
  std::string kind, path, before, after;
  std::vector<uint8_t> pathBytes;
  size_t count = 0;
  if (!fields.NextNumber("seq", record.sequence) || !fields.NextNumber("time", record.time) ||
      !fields.Next("kind", kind) || !fields.Next("path", path) ||
      !fields.NextNumber("dev", record.signature.device) ||
      !fields.NextNumber("ino", record.signature.inode) ||
      !fields.NextNumber("born", record.signature.bornNs) ||
      !fields.NextNumber("size", record.signature.size) ||
      !fields.NextNumber("sector", record.sector) || !fields.NextNumber("offset", record.offset) ||
      !fields.NextNumber("count", count) || !fields.Next("before", before) ||
      !fields.Next("after", after))
    return false;
  // A block device's number and a loop device's backing file, after the
  // bytes: written only for block devices.
  bool malformed = false;
  fields.OptionalNumber("rdev", record.signature.deviceNumber, malformed);
  if (fields.OptionalNumber("bdev", record.signature.backingDevice, malformed) !=
      fields.OptionalNumber("bino", record.signature.backingInode, malformed))
    return false;
  if (malformed || !fields.AllTaken()) return false;
  if (kind != "file" && kind != "drive") return false;
  record.kind = kind == "file" ? TargetKind::File : TargetKind::Drive;
  if (!ParseHex(path, pathBytes) || pathBytes.empty() || pathBytes[0] != '/') return false;
  record.path.assign(pathBytes.begin(), pathBytes.end());
  if (record.path.find('\0') != std::string::npos) return false;
  if (record.sequence == 0 || count == 0 || count > MaxRecordBytes) return false;
  if (record.sector > INT64_MAX / 512 || record.offset != record.sector * 512) return false;
  return ParseHex(before, record.before) && ParseHex(after, record.after) &&
         record.before.size() == count && record.after.size() == count;
}

bool ParseUndone(const std::string& text, UndoneRecord& record) {
  Fields fields(text, 2);
  return fields.NextNumber("seq", record.sequence) && fields.NextNumber("time", record.time) &&
         fields.AllTaken();
}

std::string BlockDeviceFields(const platform::FileSignature& s) {
  std::string fields;
  if (s.deviceNumber != 0) fields += " rdev=" + std::to_string(s.deviceNumber);
  if (s.backingInode != 0)
    fields +=
        " bdev=" + std::to_string(s.backingDevice) + " bino=" + std::to_string(s.backingInode);
  return fields;
}

}  // namespace

uint32_t Crc32(const std::string& text) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : text) c = CrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string HeaderLine(const JournalHeader& header) {
  return Sealed(std::string(Magic) + " " + std::to_string(header.version) + " started=" +
                std::to_string(header.started) + " pid=" + std::to_string(header.pid));
}

std::string WriteLine(const WriteRecord& r) {
  return Sealed(
      "W seq=" + std::to_string(r.sequence) + " time=" + std::to_string(r.time) +
      " kind=" + (r.kind == TargetKind::File ? "file" : "drive") + " path=" + Hex(r.path) +
      " dev=" + std::to_string(r.signature.device) + " ino=" + std::to_string(r.signature.inode) +
      " born=" + std::to_string(r.signature.bornNs) + " size=" + std::to_string(r.signature.size) +
      " sector=" + std::to_string(r.sector) + " offset=" + std::to_string(r.offset) + " count=" +
      std::to_string(r.before.size()) + " before=" + Hex(r.before.data(), r.before.size()) +
      " after=" + Hex(r.after.data(), r.after.size()) + BlockDeviceFields(r.signature));
}

std::string UndoneLine(const UndoneRecord& r) {
  return Sealed("U seq=" + std::to_string(r.sequence) + " time=" + std::to_string(r.time));
}

std::string FailedLine(const FailedRecord& r) {
  return Sealed("F seq=" + std::to_string(r.sequence) + " time=" + std::to_string(r.time));
}

bool JournalParser::Line(const std::string& line, std::string& error) {
  ++lineNumber_;
  const std::string where = "line " + std::to_string(lineNumber_);
  if (line.size() > MaxLineBytes) {
    error = lineNumber_ == 1 ? "it is not a journal of this program (its first line is too long)"
                             : where + " is damaged: it is longer than any record";
    return false;
  }
  size_t crc = line.rfind(CrcKey);
  if (crc == std::string::npos || line.size() != crc + 5 + 8) {
    error = lineNumber_ == 1 && line.compare(0, sizeof Magic - 1, Magic) != 0
                ? "it is not a journal of this program (its first line does not start \"" +
                      std::string(Magic) + "\")"
                : where + " is damaged: it has no checksum";
    return false;
  }
  std::string text = line.substr(0, crc);
  if (line.substr(crc + 5) != Hex32(Crc32(text))) {
    error = where + " is damaged: its checksum does not match";
    return false;
  }
  if (lineNumber_ == 1) return ParseHeader(text, contents_.header, error);
  if (text.compare(0, 2, "W ") == 0) {
    WriteRecord record;
    if (!ParseWrite(text, record)) {
      error = where + " is damaged: a write record out of form";
      return false;
    }
    if (!written_.empty() && record.sequence <= *written_.rbegin()) {
      error = where + " is damaged: its write is numbered out of order";
      return false;
    }
    written_.insert(record.sequence);
    contents_.writes.push_back(std::move(record));
    return true;
  }
  const bool undo = text.compare(0, 2, "U ") == 0, failure = text.compare(0, 2, "F ") == 0;
  if (!undo && !failure) {
    error = where + " is damaged: a record of an unknown kind";
    return false;
  }
  UndoneRecord record;
  if (!ParseUndone(text, record)) {
    error = where + (undo ? " is damaged: an undo record out of form"
                          : " is damaged: a failure record out of form");
    return false;
  }
  if (!written_.count(record.sequence)) {
    error = where + (undo ? " is damaged: it takes back a write the journal does not hold"
                          : " is damaged: it fails a write the journal does not hold");
    return false;
  }
  // Two --undo runs that both took a write back record it twice: the same
  // fact, not damage.
  if (undo && undone_.insert(record.sequence).second) contents_.undone.push_back(record);
  if (failure && failed_.insert(record.sequence).second) contents_.failed.push_back(record);
  return true;
}

bool JournalParser::Finish(std::string& error) {
  if (lineNumber_ > 0) return true;
  error = "it is empty (no header)";
  return false;
}

bool ParseJournal(const std::string& bytes, JournalContents& contents, std::string& error) {
  contents = {};
  JournalParser parser;
  if (!bytes.empty() && bytes.back() != '\n') {
    size_t lines = 1;
    for (char c : bytes) lines += c == '\n';
    error = "line " + std::to_string(lines) + " is cut short: the journal ends inside a record";
    return false;
  }
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (!parser.Line(bytes.substr(start, end - start), error)) return false;
    start = end + 1;
  }
  if (!parser.Finish(error)) return false;
  contents = std::move(parser.Contents());
  return true;
}

}  // namespace journal

/*
 * Writes journal records as checksummed text lines and reads a journal back strictly, stopping at
 * the first line out of form. ParseJournal cuts the bytes at newlines and hands each piece to
 * JournalParser::Line, which checks length, then checksum, and then picks a parser by the line's
 * first two characters. Between calls the parser keeps the header's version, the sequence numbers
 * seen and the latest target record, so lines must arrive in file order. The writer and the parser
 * of a record share one field order and must change together.
 */
#include "journal/journal_format.h"

#include <array>

#include "journal/journal_lines.h"
#include "journal/journal_v2.h"

namespace journal {

using namespace lines;

namespace {

constexpr char Magic[] = "DEXLON-JOURNAL";
// JournalParser::Line counts this key as five characters, its leading blank included; a change
// here must change the 5 there too.
constexpr const char* CrcKey = " crc=";
constexpr size_t MaxRecordBytes = 512;

// One entry for each byte value, filled at compile time, so Crc32 takes eight bit steps in one
// lookup: 128 shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
constexpr std::array<uint32_t, 256> CrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

bool ParseHeader(const std::string& text, JournalHeader& header, std::string& error) {
  const std::string start = std::string(Magic) + " ";
  if (text.compare(0, start.size(), start) != 0) {
    error = "it is not a journal of this program (its first line does not start \"" +
            std::string(Magic) + "\")";
    return false;
  }
  size_t blank = text.find(' ', start.size());
  // With no blank the count is huge and substr takes the rest, so an unknown version is named
  // before missing fields are called damage.
  std::string version = text.substr(start.size(), blank - start.size());
  if (!ParseDecimal(version, header.version) || header.version < OldestFormatVersion ||
      header.version > FormatVersion) {
    error = "its format version " + version + " is not known here (this program reads versions " +
            std::to_string(OldestFormatVersion) + " to " + std::to_string(FormatVersion) + ")";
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
  // The fields are taken in WriteLine's order; ParseDeviceFields stands last because it also
  // demands that nothing is left over.
  if (!fields.NextNumber("seq", record.sequence) || !fields.NextNumber("time", record.time) ||
      !fields.Next("kind", kind) || !fields.Next("path", path) ||
      !fields.NextNumber("dev", record.signature.device) ||
      !fields.NextNumber("ino", record.signature.inode) ||
      !fields.NextNumber("born", record.signature.bornNs) ||
      !fields.NextNumber("size", record.signature.size) ||
      !fields.NextNumber("sector", record.sector) || !fields.NextNumber("offset", record.offset) ||
      !fields.NextNumber("count", count) || !fields.Next("before", before) ||
      !fields.Next("after", after) || !ParseDeviceFields(fields, record.signature))
    return false;
  if (kind != "file" && kind != "drive") return false;
  record.kind = kind == "file" ? TargetKind::File : TargetKind::Drive;
  if (!ParseHex(path, pathBytes) || pathBytes.empty() || pathBytes[0] != '/') return false;
  record.path.assign(pathBytes.begin(), pathBytes.end());
  // A C string would end at the zero byte and name another file.
  if (record.path.find('\0') != std::string::npos) return false;
  if (record.sequence == 0 || count == 0 || count > MaxRecordBytes) return false;
  // The limit is tested before the product, which therefore cannot overflow; sector 3 goes only
  // with offset 1536.
  if (record.sector > INT64_MAX / 512 || record.offset != record.sector * 512) return false;
  return ParseHex(before, record.before) && ParseHex(after, record.after) &&
         record.before.size() == count && record.after.size() == count;
}

bool ParseUndone(const std::string& text, UndoneRecord& record) {
  Fields fields(text, 2);
  return fields.NextNumber("seq", record.sequence) && fields.NextNumber("time", record.time) &&
         fields.AllTaken();
}

}  // namespace

// Starts from all ones and inverts at the end, as zip does; an empty text gives 0.
uint32_t Crc32(const std::string& text) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : text) c = CrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string HeaderLine(const JournalHeader& header) {
  return Sealed(std::string(Magic) + " " + std::to_string(header.version) + " started=" +
                std::to_string(header.started) + " pid=" + std::to_string(header.pid));
}

// Takes the count from before alone, so ParseWrite refuses the line if after has another length.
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

// The parser does not remember a failure, so the caller must stop at the first false.
bool JournalParser::Line(const std::string& line, std::string& error) {
  ++lineNumber_;
  const std::string where = "line " + std::to_string(lineNumber_);
  if (line.size() > MaxLineBytes) {
    error = lineNumber_ == 1 ? "it is not a journal of this program (its first line is too long)"
                             : where + " is damaged: it is longer than any record";
    return false;
  }
  size_t crc = line.rfind(CrcKey);
  // The key takes 5 characters and the digits 8, with nothing after them: a text of 14 characters
  // must make a line of 27.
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
  // A header on a later line does not come this way and ends as a record of an unknown kind.
  if (lineNumber_ == 1) return ParseHeader(text, contents_.header, error);
  const bool second = contents_.header.version == 2;
  if (second && text.compare(0, 2, "T ") == 0) {
    if (!ParseTargetLine(text, target_)) {
      error = where + " is damaged: a target record out of form";
      return false;
    }
    targetKnown_ = true;
    return true;
  }
  if (text.compare(0, 2, "W ") == 0) {
    WriteRecord record;
    // Version 2's short writes name their target by the target record
    // above them.
    const bool shortForm = second && IsChangeLine(text);
    // Version 2 still takes full write lines, which leave target_ as it is.
    if (shortForm ? !targetKnown_ || !ParseChangeLine(text, target_, record)
                  : !ParseWrite(text, record)) {
      error = where + " is damaged: a write record out of form";
      return false;
    }
    // The set's last element is its largest number, so numbers must rise but may skip: after 5, 8
    // passes and 5 or 4 fails.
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
  // The write's line must stand earlier in the journal, since written_ holds just what was read so
  // far.
  if (!written_.count(record.sequence)) {
    error = where + (undo ? " is damaged: it takes back a write the journal does not hold"
                          : " is damaged: it fails a write the journal does not hold");
    return false;
  }
  // Two --undo runs that both took a write back record it twice: the same
  // fact, not damage.
  if (undo && undone_.insert(record.sequence).second) contents_.undone.push_back(record);
  // insert reports true for a new number, so the first record's time is the one kept.
  if (failure && failed_.insert(record.sequence).second) contents_.failed.push_back(record);
  return true;
}

bool JournalParser::Finish(std::string& error) {
  if (lineNumber_ > 0) return true;
  error = "it is empty (no header)";
  return false;
}

bool ParseJournal(const std::string& bytes, JournalContents& contents, std::string& error) {
  // Cleared first, so a failed read leaves nothing of an earlier one.
  contents = {};
  JournalParser parser;
  // Tested before the parsing, so a cut end is reported ahead of damage in earlier lines.
  if (!bytes.empty() && bytes.back() != '\n') {
    size_t lines = 1;
    for (char c : bytes) lines += c == '\n';
    error = "line " + std::to_string(lines) + " is cut short: the journal ends inside a record";
    return false;
  }
  for (size_t start = 0; start < bytes.size();) {
    // A newline is found each time, because the last byte is known to be one.
    size_t end = bytes.find('\n', start);
    if (!parser.Line(bytes.substr(start, end - start), error)) return false;
    start = end + 1;
  }
  if (!parser.Finish(error)) return false;
  contents = std::move(parser.Contents());
  return true;
}

}  // namespace journal

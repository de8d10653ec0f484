// The write journal's file format: plain text, one record a line, each
// line closed by a CRC-32 of what stands before it, so a damaged or cut
// record is refused instead of being restored from. Version 2 (written)
// adds, for the writes of a batch, a target record naming the target once
// and short write records holding only the changed span of each sector
// (journal_v2.h); version 1 (still read) is version 2 without them.
// docs/journal.md describes both.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/state_files.h"

namespace journal {

constexpr int FormatVersion = 2;        // written
constexpr int OldestFormatVersion = 1;  // still read

// The first line: which version, which run.
struct JournalHeader {
  int version = FormatVersion;
  int64_t started = 0;  // seconds since 1970, UTC
  int64_t pid = 0;
};

enum class TargetKind { File, Drive };

// One write as it was about to happen: which target, where, the bytes the
// target held there just before, and the bytes written over them. A short
// record of version 2 holds only the changed span of the sector (from its
// first changed byte to its last), at `offset` inside it, and a checksum of
// the whole sector as written.
struct WriteRecord {
  uint64_t sequence = 0;  // 1, 2, ... in the order of the writes
  int64_t time = 0;
  TargetKind kind = TargetKind::File;
  std::string path;                   // absolute: a file's name, or a drive's device or image
  platform::FileSignature signature;  // a block device's also names its device and backing file
  int64_t sector = 0;
  int64_t offset = 0;  // of the first byte: sector x 512 (+ the span's place in version 2)
  std::vector<uint8_t> before;
  std::vector<uint8_t> after;  // as many bytes as before, 1 to 512
  bool span = false;           // a short record: the bytes are the changed span
  uint32_t sectorSum = 0;      // of a short record: CRC-32 of the sector's bytes as written
};

// A write taken back by dexlon --undo; also, as a FailedRecord, a write
// the target refused after its record was written (nothing, or nothing
// that stayed, reached the target).
struct UndoneRecord {
  uint64_t sequence = 0;  // of the write
  int64_t time = 0;
};
using FailedRecord = UndoneRecord;

struct JournalContents {
  JournalHeader header;
  std::vector<WriteRecord> writes;
  std::vector<UndoneRecord> undone;  // each write once, however often it was recorded
  std::vector<FailedRecord> failed;
};

// Reads a journal line by line, so a file of any size is looked at only as
// far as it is a journal: the first line must be the header, no line may
// be longer than a record can be.
class JournalParser {
 public:
  // The longest line a record can make: a path of 4096 bytes and two times
  // 512 bytes, in hex, with the fields around them.
  static constexpr size_t MaxLineBytes = 16384;

  // One line, without its newline. False, with `error` naming the line and
  // what is wrong, at anything that is not exactly the format.
  bool Line(const std::string& line, std::string& error);
  // After the last line: false when there was none.
  bool Finish(std::string& error);
  JournalContents& Contents() { return contents_; }
  size_t LineNumber() const { return lineNumber_; }

 private:
  JournalContents contents_;
  size_t lineNumber_ = 0;
  std::set<uint64_t> written_, undone_, failed_;
  WriteRecord target_;  // version 2: the target record above the short writes
  bool targetKnown_ = false;
};

// Each a whole line, newline included. WriteLine is version 1's form.
std::string HeaderLine(const JournalHeader& header);
std::string WriteLine(const WriteRecord& record);
std::string UndoneLine(const UndoneRecord& record);
std::string FailedLine(const FailedRecord& record);

// Reads a whole journal. Anything that is not exactly the format (a cut
// last line, a checksum that does not match, a field out of its place or
// range, a version it does not know) fails the whole journal, with `error`
// naming the line and what is wrong.
bool ParseJournal(const std::string& bytes, JournalContents& contents, std::string& error);

// CRC-32 (the polynomial of zip and PNG) of a line's text.
uint32_t Crc32(const std::string& text);

}  // namespace journal

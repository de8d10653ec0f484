// The journal's format: what is written reads back the same, and anything
// damaged, cut short or out of form is refused with the line it is on.
#include "journal/journal_format.h"

#include "journal/journal_v2.h"

#include <gtest/gtest.h>

namespace {

using journal::JournalContents;
using journal::ParseJournal;
using journal::WriteRecord;

// Builds one write record whose fields all follow from the three arguments, so a test can rebuild
// the expected record with the same call instead of keeping a copy. Odd sequences get kind File
// and even ones Drive, so two neighbouring records cover both kinds.
WriteRecord SampleWrite(uint64_t sequence, int64_t sector, size_t count) {
  WriteRecord w;
  w.sequence = sequence;
  w.time = 1790000000 + static_cast<int64_t>(sequence);
  w.kind = sequence % 2 ? journal::TargetKind::File : journal::TargetKind::Drive;
  // Blanks separate the fields of a line and a newline ends it, and the byte 0xFF is not valid
  // UTF-8, so this path survives only if the writer encodes it.
  w.path = "/tmp/a name with blanks\nand a newline \xFF";
  w.signature = {2049, 1234567, 1790000000123456789, 1000};
  w.sector = sector;
  // The parser holds offset to sector * 512 for a whole write; sector 1 gives 512, the value the
  // damage cases below edit.
  w.offset = sector * 512;
  for (size_t i = 0; i < count; ++i) {
    // The two images differ at each index: byte 0 is 00 before and ff after, byte 1 is 01 and fe.
    // A reader that swapped them would be noticed. Past 255 the cast wraps, so 512 bytes hold the
    // run twice.
    w.before.push_back(static_cast<uint8_t>(i));
    w.after.push_back(static_cast<uint8_t>(255 - i));
  }
  return w;
}

std::string SampleJournal() {
  journal::JournalHeader header;
  header.version = 1;  // its write lines are version 1's
  header.started = 1790000000;
  header.pid = 4242;
  return journal::HeaderLine(header) + journal::WriteLine(SampleWrite(1, 0, 512)) +
         journal::WriteLine(SampleWrite(2, 1, 488)) + journal::UndoneLine({2, 1790000100});
}

// Replaces line n (1-based) of a journal with `text`, sealed with a right
// checksum, so only the form is wrong.
std::string WithLine(const std::string& journal, int n, const std::string& text) {
  std::vector<std::string> lines;
  // The journal has to end in a newline. Without one, find gives npos, end + 1 wraps to 0 and the
  // loop starts over without end.
  for (size_t start = 0; start < journal.size();) {
    size_t end = journal.find('\n', start);
    lines.push_back(journal.substr(start, end - start + 1));
    start = end + 1;
  }
  // Eight hex digits and the closing zero. The sum covers the text before " crc=", not the suffix
  // or the newline.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", journal::Crc32(text));
  lines[static_cast<size_t>(n - 1)] = text + " crc=" + crc + "\n";
  std::string result;
  for (const std::string& line : lines) result += line;
  return result;
}

// The text of line n without its checksum.
std::string LineText(const std::string& journal, int n) {
  size_t start = 0;
  // Steps over n - 1 newlines, so n = 1 leaves start at 0; n has to name a line that exists.
  for (int i = 1; i < n; ++i) start = journal.find('\n', start) + 1;
  std::string line = journal.substr(start, journal.find('\n', start) - start);
  return line.substr(0, line.rfind(" crc="));
}

TEST(JournalFormat, Crc32IsTheZipOne) {
  // The published check value of CRC-32 for these nine digits; another polynomial, bit order or
  // final inversion would give a different number.
  EXPECT_EQ(journal::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(journal::Crc32(""), 0u);
}

TEST(JournalFormat, WhatIsWrittenReadsBackTheSame) {
  const std::string text = SampleJournal();
  // rfind with position 0 can match only at the start, so this is a test of the prefix.
  EXPECT_EQ(text.rfind("DEXLON-JOURNAL 1 started=1790000000 pid=4242 crc=", 0), 0u);
  JournalContents contents;
  std::string error;
  ASSERT_TRUE(ParseJournal(text, contents, error)) << error;
  EXPECT_EQ(contents.header.version, 1);
  EXPECT_EQ(contents.header.pid, 4242);
  ASSERT_EQ(contents.writes.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // These arguments have to mirror SampleJournal: i = 0 is write 1 at sector 0 with 512 bytes, i
    // = 1 is write 2 at sector 1 with 488.
    const WriteRecord expected = SampleWrite(static_cast<uint64_t>(i + 1), i, i == 0 ? 512 : 488);
    const WriteRecord& got = contents.writes[static_cast<size_t>(i)];
    EXPECT_EQ(got.sequence, expected.sequence);
    EXPECT_EQ(got.time, expected.time);
    EXPECT_EQ(got.kind, expected.kind);
    EXPECT_EQ(got.path, expected.path);
    EXPECT_EQ(got.signature, expected.signature);
    EXPECT_EQ(got.sector, expected.sector);
    EXPECT_EQ(got.offset, expected.offset);
    EXPECT_EQ(got.before, expected.before);
    EXPECT_EQ(got.after, expected.after);
  }
  ASSERT_EQ(contents.undone.size(), 1u);
  EXPECT_EQ(contents.undone[0].sequence, 2u);
  // One record a line: the name's newline and blanks are hex on the line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

// Two --undo runs that both took one write back leave two records of it: the
// same fact, read as one. A failed write's record is read as such, and a
// block device's number and backing file travel with its write.
TEST(JournalFormat, RepeatedTakeBacksFailuresAndDeviceFieldsAreRead) {
  WriteRecord device = SampleWrite(3, 2, 512);
  // 0x700 is 1792 in decimal, the form in which the line is expected to show it.
  device.signature.deviceNumber = 0x700;
  device.signature.backingDevice = 2049;
  device.signature.backingInode = 77;
  // The sample already undoes write 2, so this second undo must not add an entry to
  // contents.undone. The new write comes after undo and failure records, which the parser has to
  // allow; its sequence 3 still follows 2.
  const std::string text = SampleJournal() + journal::UndoneLine({2, 6}) +
                           journal::FailedLine({1, 7}) + journal::WriteLine(device);
  EXPECT_NE(text.find(" rdev=1792 bdev=2049 bino=77 crc="), std::string::npos);
  JournalContents contents;
  std::string error;
  ASSERT_TRUE(ParseJournal(text, contents, error)) << error;
  ASSERT_EQ(contents.undone.size(), 1u);
  ASSERT_EQ(contents.failed.size(), 1u);
  EXPECT_EQ(contents.failed[0].sequence, 1u);
  ASSERT_EQ(contents.writes.size(), 3u);
  EXPECT_EQ(contents.writes[2].signature, device.signature);
  // A backing file's device without its inode, a device number not a number.
  const std::string withDevice = SampleJournal() + journal::WriteLine(device);
  std::string line = journal::WriteLine(device);
  line = line.substr(0, line.rfind(" crc="));
  for (const std::string& bad :
       {line.substr(0, line.rfind(" bino=")), line.substr(0, line.find(" rdev=")) + " rdev=x"}) {
    EXPECT_FALSE(ParseJournal(WithLine(withDevice, 5, bad), contents, error)) << bad;
    EXPECT_NE(error.find("line 5 is damaged"), std::string::npos) << error;
  }
}

TEST(JournalFormat, DamagedOrCutJournalsAreRefusedWithTheirLine) {
  const std::string good = SampleJournal();
  const std::string write2 = LineText(good, 3);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = write2;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return WithLine(good, 3, text.replace(at, from.size(), to));
  };
  std::string flipped = good;
  // Ten characters on from "after=" is the first digit of the third byte, fd. Flipping its low bit
  // turns f into g, which is not even a hex digit, yet the error expected is the checksum's: the
  // sum is tested before the fields are read.
  flipped[good.find("after=", good.find("W seq=2")) + 10] ^= 0x01;
  // Each case breaks one rule and names a part of the message it must give. Numbers have a single
  // spelling, so 01 is refused for 1, and a sequence equal to the one before it counts as out of
  // order.
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "empty"},
      {"cut inside the last record", good.substr(0, good.size() - 30), "line 4 is cut short"},
      {"a byte changed", flipped, "line 3 is damaged: its checksum does not match"},
      {"no checksum", good.substr(0, good.find('\n') + 1) + "W seq=3\n",
       "line 2 is damaged: it has no checksum"},
      {"another program's file", WithLine(good, 1, "NOT-A-JOURNAL 1 started=1 pid=1"),
       "not a journal of this program"},
      {"an unknown version", WithLine(good, 1, "DEXLON-JOURNAL 3 started=1 pid=1"),
       "version 3 is not known"},
      {"a field missing", replaced(" ino=1234567", ""), "line 3 is damaged: a write record"},
      {"fields out of order", replaced("dev=2049 ino=1234567", "ino=1234567 dev=2049"),
       "line 3 is damaged"},
      {"a count beyond a sector", replaced("count=488", "count=513"), "line 3 is damaged"},
      {"bytes of another length", replaced("count=488", "count=487"), "line 3 is damaged"},
      {"an offset off its sector", replaced("offset=512", "offset=513"), "line 3 is damaged"},
      {"a kind it does not know", replaced("kind=drive", "kind=pipe"), "line 3 is damaged"},
      {"upper-case hex", replaced("before=00", "before=0A"), "line 3 is damaged"},
      {"a leading zero", replaced("sector=1", "sector=01"), "line 3 is damaged"},
      {"writes out of order", replaced("seq=2", "seq=1"), "numbered out of order"},
      {"a field too many", replaced("count=488", "count=488 extra=1"), "line 3 is damaged"},
      {"an undo of no write", WithLine(good, 4, "U seq=9 time=1"),
       "line 4 is damaged: it takes back"},
      {"a record of no known kind", WithLine(good, 4, "X seq=2 time=1"), "unknown kind"},
      {"a failure of no write", WithLine(good, 4, "F seq=9 time=1"), "it fails a write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JournalContents contents;
    std::string error;
    EXPECT_FALSE(ParseJournal(c.text, contents, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // A relative name is refused too: taking back opens names as they stand.
  WriteRecord relative = SampleWrite(1, 0, 4);
  // The line is well formed and rightly sealed, so the name is the only thing left to refuse.
  relative.path = "relative/name";
  JournalContents contents;
  std::string error;
  EXPECT_FALSE(
      ParseJournal(journal::HeaderLine({}) + journal::WriteLine(relative), contents, error));
}

// Version 2: a write of one sector keeps version 1's line; the writes of a
// batch are a target record and short records of the changed spans, read
// back with the target's fields. Out of form, they are refused.
TEST(JournalFormat, VersionTwoReadsBackTheSameAndRefusesWhatIsOutOfForm) {
  // The version stays at the header's default, which the prefix check below shows to be 2.
  journal::JournalHeader header;
  header.started = 1790000000;
  header.pid = 7;
  WriteRecord whole = SampleWrite(1, 3, 512);
  WriteRecord span = SampleWrite(2, 9, 512);
  span.after = span.before;
  // Before the write, byte 100 is 0x64 and byte 107 is 0x6b, so these are the only two
  // differences. The span runs from the first to the last of them, 107 - 100 + 1 = 8 bytes, and
  // carries the six unchanged bytes between.
  span.after[100] = 0xAA;
  span.after[107] = 0xBB;
  // Copied before KeepChangedSpan cuts span.after down to the span, because the sum checked
  // further on is taken over the whole sector as it stands after the write.
  const std::vector<uint8_t> sector = span.after;
  journal::KeepChangedSpan(span);
  ASSERT_EQ(span.before.size(), 8u);
  EXPECT_EQ(span.offset, 9 * 512 + 100);
  const std::string good = journal::HeaderLine(header) + journal::WriteLine(whole) +
                           journal::TargetLine(span) + journal::ChangeLine(span);
  EXPECT_EQ(good.rfind("DEXLON-JOURNAL 2 ", 0), 0u);
  JournalContents contents;
  std::string error;
  ASSERT_TRUE(ParseJournal(good, contents, error)) << error;
  ASSERT_EQ(contents.writes.size(), 2u);
  EXPECT_EQ(contents.writes[0].before, whole.before);
  EXPECT_FALSE(contents.writes[0].span);
  // A reference into contents, which the cases at the end parse into again, so it must be read
  // before them.
  const WriteRecord& got = contents.writes[1];
  EXPECT_TRUE(got.span);
  EXPECT_EQ(got.sequence, 2u);
  EXPECT_EQ(got.path, span.path);
  EXPECT_EQ(got.signature, span.signature);
  EXPECT_EQ(got.time, span.time);
  EXPECT_EQ(got.kind, span.kind);
  EXPECT_EQ(got.sector, 9);
  EXPECT_EQ(got.offset, 9 * 512 + 100);
  EXPECT_EQ(got.before, span.before);
  EXPECT_EQ(got.after, span.after);
  EXPECT_EQ(got.sectorSum, journal::SectorSum(sector));

  const std::string change = LineText(good, 4);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = change;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return WithLine(good, 4, text.replace(at, from.size(), to));
  };
  std::string version1 = WithLine(good, 1, "DEXLON-JOURNAL 1 started=1790000000 pid=7");
  // A copy, so span stays usable for the case that puts its change record straight after a whole
  // write, which does not serve as a target.
  WriteRecord empty = span;
  empty.before.clear();
  empty.after.clear();
  const std::string emptyLine = journal::ChangeLine(empty);
  const std::string emptySpan = emptyLine.substr(0, emptyLine.rfind(" crc="));
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"a short write with no target above it",
       journal::HeaderLine(header) + journal::WriteLine(whole) + journal::ChangeLine(span),
       "line 3 is damaged"},
      {"a span of no bytes", WithLine(good, 4, emptySpan), "line 4 is damaged"},
      {"version 2's records in a version-1 journal", version1, "line 3 is damaged"},
      {"a span past its sector", replaced("at=100", "at=505"), "line 4 is damaged"},
      {"spans of two lengths", replaced("now=aa", "now="), "line 4 is damaged"},
      {"a checksum too short", replaced(" sum=", " sum=00"), "line 4 is damaged"},
      {"a target of no known kind", WithLine(good, 3, "T time=1 kind=pipe"), "line 3 is damaged"},
  };
  // Among these, at=505 with 8 bytes would end at 513, one past the sector, and dropping aa from
  // now leaves 7 bytes against 8.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParseJournal(c.text, contents, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace

// F2 and Shift-F2: records compared with the target's sectors byte for
// byte, ranges inside and outside the target, and writes that fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "platform/clock.h"
#include "recovery/recovery_state.h"
#include "sectors/sector_source.h"
#include "tests/recovery/recovery_fixture.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using recovery_tests::BeepTone;
using recovery_tests::MessageTime;
using testing_support::Cells;
using testing_support::ReadBytes;

class SaveCommands : public recovery_tests::RecoveryTest {
 protected:
  // Shift-F2 with the two numbers; Enter after each.
  HeadlessHost& SaveRange(const std::string& first, const std::string& last) {
    return host.Key("S-F2").Pause(5).Type(first).Key("Enter").Type(last).Key("Enter").Pause(5);
  }
  static int Beeps(const std::vector<platform::ToneRecord>& tones) {
    return static_cast<int>(std::count(tones.begin(), tones.end(), BeepTone));
  }
};

TEST_F(SaveCommands, F2OpensFirstThenWritesTheSectorAsTheNextRecord) {
  const uint64_t size = 1000;  // the last sector holds 488 bytes, then zeros
  std::string target = PatternFile("target.bin", size);
  host.Key("F2")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(9, 6, 22), "File to use for saving"); })
      .Type("save.rec")
      .Key("Enter")
      .Pause(5)
      .Check([&] {
        EXPECT_TRUE(recovery::RecoveryOpen);
        EXPECT_EQ(fs::file_size(dir / "save.rec"), 0u) << "opening writes nothing";
        EXPECT_FALSE(Shows(12, "written"));
      })
      .Key("F2")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(12, "Sector #0 written to SAVE.REC"));
        EXPECT_EQ(HeadlessHost::Attr(12, 27), 0x1F) << "text in role 3";
        EXPECT_EQ(HeadlessHost::Attr(10, 25), 0x1E) << "frame in role 4";
      })
      .Pause(MessageTime)
      .Check([] { EXPECT_FALSE(Shows(12, "Sector #0")); })
      .Key("PgDn")
      .Key("F2")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "Sector #1 written to SAVE.REC")); })
      .Pause(MessageTime);
  auto run = Run({target});
  EXPECT_EQ(ReadBytes(dir / "save.rec"), Joined({PatternSector(0, size), PatternSector(1, size)}));
  EXPECT_EQ(Beeps(run.tones), 0);
}

TEST_F(SaveCommands, RangeWritesEachSectorAndReturnsToTheCurrentOne) {
  const uint64_t size = 10 * 512;
  std::string target = PatternFile("target.bin", size);
  host.Keys("PgDn PgDn");
  OpenByName("range.rec")
      .Key("S-F2")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(10, "[ Save a Range ]"));
        EXPECT_EQ(Cells(12, 18, 18), "Start with sector:");
        EXPECT_EQ(Cells(13, 18, 20), "Save through sector:");
        EXPECT_EQ(Cells(12, 39, 6), "      ") << "the fields start empty";
      })
      .Type("5")
      .Key("Enter")
      .Type("7")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 2);
        EXPECT_EQ(Cells(2, 27, 28), "Sector:        2 of        9");
        EXPECT_FALSE(Shows(10, "Save a Range"));
        EXPECT_EQ(recovery::RecordCounter, 2);
      });
  // Reversed: nothing. F2 stays in its field; Esc in either field stops.
  SaveRange("7", "5");
  host.Key("S-F2").Pause(5).Type("3").Key("F2").Pause(5).Check([] {
    int row = 0, col = 0;
    ui::GetCursor(row, col);
    EXPECT_EQ(row, 12) << "F2 keeps the first field";
  });
  host.Key("Enter").Type("3").Key("Enter").Pause(5);
  host.Key("S-F2").Pause(5).Type("1").Key("Enter").Key("Esc").Pause(5).Check(
      [] { EXPECT_FALSE(Shows(10, "Save a Range")); });
  host.Key("S-F2").Pause(5).Key("Esc");
  Run({target});
  EXPECT_EQ(ReadBytes(dir / "range.rec"), Joined({PatternSector(5, size), PatternSector(6, size),
                                                  PatternSector(7, size), PatternSector(3, size)}));
}

// While the range is written, the screen shows the record being written
// and the status row the sector it comes from.
TEST_F(SaveCommands, RangeShowsItsProgress) {
  std::string target = PatternFile("target.bin", 10 * 512);
  std::vector<std::string> shown;
  host.SetWorkStep(40);  // each sector takes long enough to be shown
  host.OnPresent([&] {
    if (Shows(12, "[ Writing... ]")) shown.push_back(Cells(14, 22, 23) + " / " + Cells(2, 27, 28));
  });
  OpenByName("progress.rec");
  SaveRange("3", "5");
  Run({target});
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Writing save sector # 0 / Sector:        3 of        9",
                       "Writing save sector # 1 / Sector:        4 of        9",
                       "Writing save sector # 2 / Sector:        5 of        9",
                   }));
}

// Sectors before the first and past the last are zero records, written
// without a read and without the pause of a read error; the range ends
// also at the highest sector number.
TEST_F(SaveCommands, RangeOutsideTheTargetWritesZeroRecordsWithoutPausing) {
  const uint64_t size = 2 * 512;
  std::string target = PatternFile("target.bin", size);
  const std::vector<uint8_t> zero(512, 0);
  uint32_t start = 0;
  OpenByName("outside.rec").Check([&] { start = platform::MillisecondsNow(); });
  SaveRange("1", "3");
  SaveRange("2147483646", "2147483647").Check([&] {
    EXPECT_LT(platform::MillisecondsNow() - start, 1000u) << "no read error paused the range";
    EXPECT_EQ(sectors::CurrentSector, 0);
    EXPECT_EQ(Cells(2, 64, 6), " Read ");
  });
  Run({target});
  EXPECT_EQ(ReadBytes(dir / "outside.rec"),
            Joined({PatternSector(1, size), zero, zero, zero, zero}));
}

// Either end of a range typed as no number in the current radix clicks and
// stays to be mended: nothing is written from a sector the user never named.
TEST_F(SaveCommands, RangeEndsThatAreNoNumbersAreRefusedAndKept) {
  std::string target = PatternFile("target.bin", 4 * 512);
  OpenByName("ends.rec");
  for (const char* bad : {"abc", "0x10", "12 34", "-5"}) {
    host.Key("S-F2")
        .Pause(5)
        .Check([this] { host.ClearTones(); })
        .Type(bad)
        .Key("Enter")
        .Check([this, bad] {
          EXPECT_EQ(host.Tones(), (std::vector<platform::ToneRecord>{{1000, 10}})) << bad;
          EXPECT_EQ(Cells(12, 39, static_cast<int>(std::string(bad).size())), bad);
          host.ClearTones();
        })
        .Keys("C-e")
        .Type("1")
        .Key("Enter")
        .Type(bad)
        .Key("Enter")
        .Check([this, bad] {
          EXPECT_EQ(host.Tones(), (std::vector<platform::ToneRecord>{{1000, 10}})) << bad;
          EXPECT_EQ(Cells(13, 39, static_cast<int>(std::string(bad).size())), bad);
        })
        .Key("Esc")
        .Pause(5);
  }
  SaveRange("2", "2");
  Run({target});
  EXPECT_EQ(ReadBytes(dir / "ends.rec"), PatternSector(2, 4 * 512)) << "only the mended range";
}

// A key stops a range after the record being written: a range typed as far
// as sector 2,000,000,000 does not run for hours. The records written are
// kept, the key is used up, and the sector shown before comes back.
TEST_F(SaveCommands, AKeyStopsARangeAfterTheRecordBeingWritten) {
  const uint64_t size = 4 * 512;
  std::string target = PatternFile("target.bin", size);
  host.SetWorkStep(10);  // each record takes 10 ms
  OpenByName("stopped.rec");
  host.Key("PgDn");
  std::string summary;
  SaveRange("0", "2000000000").Pause(200).Key("Esc").Pause(100).Check([&] {
    EXPECT_EQ(sectors::CurrentSector, 1);
    summary = HeadlessHost::ScreenText();  // what was done, said for two seconds
  });
  host.Pause(2000).Check([] { EXPECT_EQ(ui::OpenWindowCount(), 0) << "no quit question either"; });
  Run({target});
  const std::vector<uint8_t> saved = ReadBytes(dir / "stopped.rec");
  ASSERT_EQ(saved.size() % 512, 0u);
  const size_t records = saved.size() / 512;
  EXPECT_NE(summary.find(std::to_string(records) + " records written to"), std::string::npos)
      << summary;
  EXPECT_GT(records, 4u);
  EXPECT_LT(records, 100u);
  std::vector<std::vector<uint8_t>> expected;
  for (uint64_t k = 0; k < records; ++k)
    expected.push_back(k < 4 ? PatternSector(k, size) : std::vector<uint8_t>(512, 0));
  EXPECT_EQ(saved, Joined(expected));
  EXPECT_EQ(recovery::RecordCounter, static_cast<int32_t>(records) - 1);
}

// A drive whose image lost its end while open: the range shows its
// progress window while a sector's read error is shown, and writes that
// sector as the zeros the read left.
TEST_F(SaveCommands, UnreadableSectorsOfTheRangeAreZeroRecords) {
  testing_support::MakeFatImage(dir / "small.img", 160);
  const std::vector<uint8_t> image = ReadBytes(dir / "small.img");
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", dir / "small.img");
  OpenByName("drive.rec").Check([&] {
    ASSERT_EQ(sectors::LastSector, 319);
    ASSERT_EQ(truncate((dir / "small.img").c_str(), 2 * 512), 0);
  });
  // The progress window as shown during the range, with the count.
  std::string progress, count;
  uint8_t textAttr = 0, numberAttr = 0;
  host.SetWorkStep(40);
  host.OnPresent([&] {
    if (!Shows(12, "[ Writing... ]")) return;
    progress = Cells(14, 22, 23);
    count = Cells(15, 21, 15);
    textAttr = HeadlessHost::Attr(14, 22);
    numberAttr = HeadlessHost::Attr(14, 44);
  });
  host.Key("S-F2").Pause(5).Type("1").Key("Enter").Type("3").Key("Enter").Pause(5).Check([&] {
    // No pause at the sectors that fail: the range is written, and says so.
    EXPECT_EQ(progress.substr(0, 22), "Writing save sector # ");
    EXPECT_EQ(textAttr, 0x4F);
    EXPECT_EQ(numberAttr, 0x4E) << "the record number in role 2";
    EXPECT_EQ(count, " Unreadable: 2 ");
    EXPECT_EQ(Cells(12, 30, 20), "2 sectors unreadable");
  });
  host.Pause(2 * MessageTime).Check([] {
    EXPECT_FALSE(Shows(12, "Writing..."));
    EXPECT_EQ(sectors::CurrentSector, 0);
  });
  Run({"A:"});
  const std::vector<uint8_t> zero(512, 0);
  const std::vector<uint8_t> sector1(image.begin() + 512, image.begin() + 1024);
  EXPECT_EQ(ReadBytes(dir / "drive.rec"), Joined({sector1, zero, zero}));
}

// A target of more than a million sectors: the fields take every digit of
// its last sector number.
TEST_F(SaveCommands, RangeFieldsHoldEveryDigitOfTheLastSector) {
  const int64_t sectors = 1000001;
  const std::string target = dir / "large.bin";
  {
    int fd = open(target.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, sectors * 512), 0);  // sparse
    const std::vector<uint8_t> marks(1024, 0x5A);
    ASSERT_EQ(pwrite(fd, marks.data(), marks.size(), (sectors - 2) * 512), 1024);
    close(fd);
  }
  OpenByName("large.rec");
  SaveRange("999999", "1000000");
  Run({target});
  EXPECT_EQ(ReadBytes(dir / "large.rec"), std::vector<uint8_t>(1024, 0x5A));
}

// Record numbers and offsets are 64-bit: appending to a file of more than
// 32767 records goes on at its end, and the range loop passes 32767. At the
// highest record number a write is refused, never wrapped.
TEST_F(SaveCommands, RecordNumbersDoNotWrap) {
  const uint64_t size = 32769 * 512ull;
  const std::string target = PatternFile("big.bin", 4096);
  ASSERT_EQ(truncate(target.c_str(), size), 0);  // the rest is a sparse hole
  {
    int fd = open((dir / "many.rec").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 40000 * 512), 0);
    close(fd);
  }
  OpenByName("many.rec")
      .Key("a")
      .Key("F2")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "Sector #40000 written to MANY.REC")); })
      .Pause(MessageTime);
  SaveRange("32766", "32768").Check([] { EXPECT_EQ(recovery::RecordCounter, 40003); });
  host.Check([] { recovery::RecordCounter = recovery::HighestRecord; })
      .Key("F2")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(12, "Error writing to Save file"));
        EXPECT_EQ(recovery::RecordCounter, recovery::HighestRecord);
      })
      .Pause(MessageTime);
  Run({target});
  const std::vector<uint8_t> file = ReadBytes(dir / "many.rec");
  ASSERT_EQ(file.size(), 40004u * 512);
  const std::vector<uint8_t> zero(512, 0);
  auto record = [&](size_t r) {
    return std::vector<uint8_t>(file.begin() + static_cast<long>(r * 512),
                                file.begin() + static_cast<long>(r * 512 + 512));
  };
  EXPECT_EQ(record(32768), zero) << "nothing was written over the file's middle";
  EXPECT_EQ(record(40000), PatternSector(0, 4096));
  EXPECT_EQ(record(40001), zero);  // sectors 32766 to 32768 of the sparse target
}

// Past 2^32 records the counter and the offset go on: record 4294967296
// lies at byte 2 TiB of the (sparse) recovery file, and the message and the
// range's progress name it whole.
TEST_F(SaveCommands, RecordsPastFourBillion) {
  const std::string target = PatternFile("target.bin", 2048);
  OpenByName("far.rec")
      .Check([] { recovery::RecordCounter = (int64_t{1} << 32) - 1; })
      .Key("PgDn")
      .Key("F2")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "Sector #4294967296 written to FAR.REC")); })
      .Pause(MessageTime)
      .Key("S-F2")
      .Pause(5)
      .Type("2")
      .Key("Enter")
      .Type("3")
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_EQ(recovery::RecordCounter, 4294967298); });
  Run({target});
  const int fd = open((dir / "far.rec").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(lseek(fd, 0, SEEK_END), 4294967299LL * 512);
  for (int r = 0; r < 3; ++r) {
    std::vector<uint8_t> record(512);
    ASSERT_EQ(pread(fd, record.data(), 512, (4294967296LL + r) * 512), 512);
    EXPECT_EQ(record, PatternSector(1 + r, 2048)) << "record " << r;
  }
  close(fd);
}

// A file-size limit, as `ulimit -f` sets: the writes past it fail and say
// so, the file holds exactly the records written before, and the program
// goes on.
TEST_F(SaveCommands, AFileSizeLimitStopsTheRangeAndF2WithAnError) {
  const uint64_t size = 12 * 512;
  std::string target = PatternFile("target.bin", size);
  recovery_tests::ScopedFileSizeLimit limit(8 * 512);
  host.Key("PgDn");
  OpenByName("limited.rec");
  SaveRange("0", "9")
      .Check([] {
        EXPECT_TRUE(Shows(12, "Error writing to Save file"));
        EXPECT_EQ(recovery::RecordCounter, 8) << "stopped at the first failure";
      })
      .Pause(MessageTime)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 1) << "back at the sector that was current";
        EXPECT_FALSE(Shows(10, "Save a Range"));
      })
      .Key("F2")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "Error writing to Save file")); })
      .Pause(MessageTime)
      .Key("PgDn")
      .Pause(5)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 2) << "the program goes on"; });
  auto run = Run({target});
  std::vector<std::vector<uint8_t>> written;
  for (int s = 0; s < 8; ++s) written.push_back(PatternSector(static_cast<uint64_t>(s), size));
  EXPECT_EQ(ReadBytes(dir / "limited.rec"), Joined(written));
  EXPECT_EQ(Beeps(run.tones), 6) << "three beeps for each error";
}

// An appended record starts at the last whole record, over the bytes of a
// partial one, and an overwritten record lies inside the file: a write cut
// short by a file-size limit puts back what it covered, so a failed save
// leaves the file exactly as it was.
TEST_F(SaveCommands, ARecordCutShortLeavesTheBytesItCoveredAsTheyWere) {
  std::string target = PatternFile("target.bin", 4 * 512);
  for (const char* answer : {"A", "O"}) {
    SCOPED_TRACE(answer);
    // Append writes record 7 (bytes 3584-4095), overwrite record 0 of a
    // file whose records begin past the limit's first cut.
    const bool append = answer[0] == 'A';
    const std::string name = append ? "tail.rec" : "middle.rec";
    std::vector<uint8_t> old(append ? 7 * 512 + 333 : 3 * 512, 0x5C);
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 13 + 1);
    BytesFile(name, old);
    testing_support::ResetProgramState();
    platform::HeadlessHost h;
    h.Key("F1").Pause(5).Type(name).Key("Enter").Pause(5).Type(answer).Key("F2").Pause(5);
    h.Check([] { EXPECT_TRUE(Shows(12, "Error writing to Save file")); }).Pause(MessageTime);
    {
      // Append: the limit cuts record 7 in two. Overwrite: none may be written.
      recovery_tests::ScopedFileSizeLimit limit(append ? 4000 : 100);
      testing_support::RunProgram(h, {target});
    }
    EXPECT_TRUE(h.ScriptDone());
    EXPECT_EQ(ReadBytes(dir / name), old);
  }
}

// A range is written in large batches; a file-size limit that cuts a record
// in the middle of a batch (appended over a partial record at the file's
// end) leaves the file holding the old whole records and exactly the whole
// records written before the cut, and the counter at the record that failed.
TEST_F(SaveCommands, AFileSizeLimitInsideABatchKeepsTheWholeRecordsBeforeIt) {
  const uint64_t size = 600 * 512;  // more than one batch
  std::string target = PatternFile("target.bin", size);
  std::vector<uint8_t> old(2 * 512 + 100);
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7 + 3);
  BytesFile("cut.rec", old);
  host.Key("F1").Pause(5).Type("cut.rec").Key("Enter").Pause(5).Type("A");
  SaveRange("5", "560")
      .Check([] {
        EXPECT_TRUE(Shows(12, "Error writing to Save file"));
        EXPECT_EQ(recovery::RecordCounter, 2 + 530) << "the record that was cut";
      })
      .Pause(MessageTime);
  {
    recovery_tests::ScopedFileSizeLimit limit((2 + 530) * 512 + 300);
    Run({target});
  }
  // Append keeps the partial last record: the records follow its 100 bytes.
  std::vector<std::vector<uint8_t>> expected{old};
  for (uint64_t s = 5; s < 5 + 530; ++s) expected.push_back(PatternSector(s, size));
  EXPECT_EQ(ReadBytes(dir / "cut.rec"), Joined(expected));
}

}  // namespace

namespace {

// A range over a sparse file: its holes are written as zero records without
// a read, its data as read, the short last sector padded with zeros; the
// records are the target's bytes exactly.
TEST_F(SaveCommands, ARangeOverHolesHoldsTheTargetsBytes) {
  const std::string target = dir / "sparse.img";
  int fd = open(target.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 3000 * 512 + 100), 0);
  std::vector<uint8_t> data(1024, 0x5A);
  ASSERT_EQ(pwrite(fd, data.data(), data.size(), 1499 * 512 + 300), 1024);
  ASSERT_EQ(pwrite(fd, "end", 3, 3000 * 512 + 97), 3);
  close(fd);
  OpenByName("holes.rec");
  SaveRange("0", "3000").Check([] { EXPECT_EQ(recovery::RecordCounter, 3000); });
  Run({target});
  std::vector<uint8_t> expected = ReadBytes(target);
  expected.resize(3001 * 512, 0);
  EXPECT_EQ(ReadBytes(dir / "holes.rec"), expected);
}

}  // namespace

// Looking without touching: with /R (or --read-only) read-only files and
// images open and show their sectors, F3 says that the target was opened
// read-only, and the target is byte-identical afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/drives.h"
#include "tests/edit/edit_screen_fixture.h"

namespace edit_tests {
namespace {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;

const char* const ReadOnlyMessage = "Opened read-only (/R): nothing is written!";

// F3 shows the message and leaves read mode as it was; the target's file
// descriptor (a file's) was opened for reading only.
void ExpectF3Refused(HeadlessHost& host) {
  host.Key("F3")
      .Check([] {
        EXPECT_NE(HeadlessHost::Line(12).find(ReadOnlyMessage), std::string::npos)
            << HeadlessHost::Line(12);
      })
      .Pause(3500)
      .Check([] {
        EXPECT_EQ(Cells(2, 64, 6), " Read ");
        EXPECT_EQ(Cells(25, 4, 7), "F1:Save");
        if (!sectors::DiskMode) {
          EXPECT_EQ(fcntl(sectors::TargetFile, F_GETFL) & O_ACCMODE, O_RDONLY);
        }
      });
}

TEST_F(EditScreenTest, ReadOnlyFilesOpenWithTheSwitchWhereverItStands) {
  std::string file = PatternFile("evidence.bin", 1000);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);  // read-only even for root
  const std::vector<uint8_t> original = ReadBytes(file);
  const std::vector<std::vector<std::string>> commandLines = {
      {file, "/R"}, {file, "/r"}, {"/R", file}, {file, "--read-only"}, {file, "/B", "/R"},
  };
  for (const auto& args : commandLines) {
    SCOPED_TRACE(args.back());
    testing_support::ResetProgramState();
    HeadlessHost h;
    h.Pause(5).Check([] {
      EXPECT_EQ(Cells(2, 27, 28), "Sector:        0 of        1");
      EXPECT_EQ(ByteCells(1), "07.");
    });
    ExpectF3Refused(h);
    h.Keys("PgDn").Check([] { EXPECT_EQ(sectors::CurrentSector, 1); }).Keys("Esc y");
    testing_support::RunResult run = testing_support::RunProgram(h, args);
    EXPECT_TRUE(h.ScriptDone());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadBytes(file), original);
  }
}

// A writable image is not written either: the drive is opened for reading
// only, so even the platform's own write is refused.
TEST_F(EditScreenTest, DriveImagesOpenForReadingOnly) {
  for (mode_t mode : {0444, 0644}) {
    SCOPED_TRACE(mode);
    testing_support::ResetProgramState();
    std::string image = dir / "floppy.img";
    testing_support::MakeFatImage(image, 1440);
    ASSERT_EQ(chmod(image.c_str(), mode), 0);
    const std::vector<uint8_t> original = ReadBytes(image);
    ScopedEnv drive("DEXLON_DRIVE_A", image);
    HeadlessHost h;
    h.Pause(5).Check([] {
      EXPECT_EQ(Cells(2, 27, 28), "Sector:        0 of     2879");
      std::vector<uint8_t> bytes(512, 0);
      EXPECT_EQ(platform::AbsoluteDiskWrite(0, 0, bytes.data()),
                platform::diskerror::WriteProtected);
    });
    ExpectF3Refused(h);
    h.Keys("Esc y");
    testing_support::RunProgram(h, {"A:", "/R"});
    EXPECT_TRUE(h.ScriptDone());
    EXPECT_EQ(ReadBytes(image), original);
  }
}

// /R alone names no target: the start-up prompt asks, and what it opens
// (here a read-only file, which opens without "That is a Read-Only file!")
// is read only, as is the next target after F5.
TEST_F(EditScreenTest, TheSwitchAloneHoldsForEveryTargetOfTheRun) {
  std::string first = PatternFile("first.bin", 512);
  std::string second = PatternFile("second.bin", 512);
  ASSERT_EQ(chmod(first.c_str(), 0444), 0);
  host.Pause(5).Type(first).Key("Enter").Pause(5).Check(
      [] { EXPECT_NE(HeadlessHost::Line(2).find("FIRST.BIN"), std::string::npos); });
  ExpectF3Refused(host);
  host.Key("F5").Pause(5).Type(second).Key("Enter").Pause(5).Check(
      [] { EXPECT_NE(HeadlessHost::Line(2).find("SECOND.BIN"), std::string::npos); });
  ExpectF3Refused(host);
  host.Keys("Esc y");
  Run({"/R"});
  EXPECT_EQ(ReadBytes(first), ReadBytes(second));  // both still the same pattern
}

}  // namespace
}  // namespace edit_tests

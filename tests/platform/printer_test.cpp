#include "platform/printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/dos_errors.h"
#include "tests/support/fixtures.h"

namespace {

namespace dos = platform::dos;
using testing_support::TempDir;

std::vector<uint8_t> AllByteValues() {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
  bytes.push_back('\r');
  bytes.push_back('\n');
  bytes.push_back(0x0C);
  return bytes;
}

struct Printer : ::testing::Test {
  TempDir dir;
  void SetUp() override { alarm(20); }  // a job that never ends fails the test
  void TearDown() override {
    platform::PrinterClose();
    unsetenv("DEXLON_PRINTER");
    platform::PrinterSetStartDirectory("");
    alarm(0);
  }
  void SetPrinter(const std::string& setting) { setenv("DEXLON_PRINTER", setting.c_str(), 1); }
  uint16_t PrintJob(const std::vector<uint8_t>& bytes) {
    EXPECT_EQ(platform::PrinterOpen(), dos::Ok);
    EXPECT_TRUE(platform::PrinterIsOpen());
    uint16_t code = platform::PrinterWrite(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint16_t closed = platform::PrinterClose();
    EXPECT_FALSE(platform::PrinterIsOpen());
    return code != dos::Ok ? code : closed;
  }
};

TEST_F(Printer, FileIsAppendedToWithEveryByteUnchanged) {
  testing_support::WriteBytes(dir / "out.prn", {'o', 'l', 'd'});
  SetPrinter(dir / "out.prn");
  std::vector<uint8_t> job = AllByteValues();
  EXPECT_EQ(PrintJob(job), dos::Ok);
  EXPECT_EQ(PrintJob(job), dos::Ok);
  std::vector<uint8_t> expected = {'o', 'l', 'd'};
  expected.insert(expected.end(), job.begin(), job.end());
  expected.insert(expected.end(), job.begin(), job.end());
  EXPECT_EQ(testing_support::ReadBytes(dir / "out.prn"), expected);
}

TEST_F(Printer, UnsetGoesToDexlonPrnInTheStartDirectory) {
  unsetenv("DEXLON_PRINTER");
  platform::PrinterSetStartDirectory(dir.path());
  EXPECT_EQ(PrintJob({'h', 'i', 0x00, 0xFF}), dos::Ok);
  EXPECT_EQ(testing_support::ReadBytes(dir / "dexlon.prn"),
            (std::vector<uint8_t>{'h', 'i', 0x00, 0xFF}));
}

TEST_F(Printer, CommandIsFedTheBytesAndAwaited) {
  SetPrinter("|cat > '" + (dir / "piped.prn") + "'");
  std::vector<uint8_t> job = AllByteValues();
  EXPECT_EQ(PrintJob(job), dos::Ok);
  // Close waited for the command, so its output is complete now.
  EXPECT_EQ(testing_support::ReadBytes(dir / "piped.prn"), job);
}

TEST_F(Printer, FailuresAreReportedNeverFatal) {
  std::vector<uint8_t> job(4096, 'x');
  SetPrinter("/dev/full");
  EXPECT_EQ(PrintJob(job), dos::DiskWriteError);

  // A command that reads nothing and ends at once: the pipe breaks.
  SetPrinter("|true");
  ASSERT_EQ(platform::PrinterOpen(), dos::Ok);
  uint16_t code = dos::Ok;
  for (int i = 0; i < 1024 && code == dos::Ok; ++i)  // more than any pipe buffer holds
    code = platform::PrinterWrite(job.data(), static_cast<uint32_t>(job.size()));
  EXPECT_EQ(code, dos::DiskWriteError);
  platform::PrinterClose();

  SetPrinter("|cat >/dev/null; exit 3");
  EXPECT_EQ(PrintJob(job), dos::DiskWriteError);

  // A FIFO nobody reads is a printer that is not ready, not a hang.
  ASSERT_EQ(mkfifo((dir / "lpt").c_str(), 0666), 0);
  SetPrinter(dir / "lpt");
  EXPECT_EQ(platform::PrinterOpen(), dos::DriveNotReady);
  EXPECT_FALSE(platform::PrinterIsOpen());

  SetPrinter(dir.path());  // a directory
  EXPECT_EQ(platform::PrinterOpen(), dos::AccessDenied);
  EXPECT_FALSE(platform::PrinterIsOpen());
  EXPECT_EQ(platform::PrinterWrite(job.data(), 1), dos::FileNotOpen);
}

}  // namespace

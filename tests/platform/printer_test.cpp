#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    platform::SetPrinterPatienceForTests(std::nullopt);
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

// A printer that stops taking bytes holds the program only for the
// patience: the job is then not ready, and its later writes fail at once.
TEST_F(Printer, AChannelThatTakesNothingIsNotReadyAfterTheWait) {
  platform::SetPrinterPatienceForTests(100);
  const std::vector<uint8_t> job(256 * 1024, 'x');  // more than any pipe holds

  // A FIFO whose reader never reads.
  ASSERT_EQ(mkfifo((dir / "lpt").c_str(), 0666), 0);
  int reader = open((dir / "lpt").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SetPrinter(dir / "lpt");
  ASSERT_EQ(platform::PrinterOpen(), dos::Ok);
  EXPECT_EQ(platform::PrinterWrite(job.data(), static_cast<uint32_t>(job.size())),
            dos::DriveNotReady);
  EXPECT_EQ(platform::PrinterWrite(job.data(), 1), dos::DriveNotReady) << "no second wait";
  EXPECT_EQ(platform::PrinterClose(), dos::Ok);
  close(reader);

  // A command that never reads.
  SetPrinter("|exec sleep 30");
  ASSERT_EQ(platform::PrinterOpen(), dos::Ok);
  EXPECT_EQ(platform::PrinterWrite(job.data(), static_cast<uint32_t>(job.size())),
            dos::DriveNotReady);
  EXPECT_EQ(platform::PrinterClose(), dos::DriveNotReady);
}

// A command's job is printed only when the command took every byte and
// ended with status 0; one still running when the job ends is not killed,
// and is collected once it has ended.
TEST_F(Printer, ACommandJobCountsOnlyWhenTheCommandTookItAll) {
  platform::SetPrinterPatienceForTests(2000);
  const std::vector<uint8_t> job(100, 'x');  // fits in the pipe
  SetPrinter("|true");
  EXPECT_EQ(PrintJob(job), dos::DiskWriteError) << "ended at once, read nothing";
  SetPrinter("|dd bs=1 count=10 of=/dev/null 2>/dev/null");
  EXPECT_EQ(PrintJob(job), dos::DiskWriteError) << "left bytes unread";
  SetPrinter("|cat >/dev/null");
  EXPECT_EQ(PrintJob(job), dos::Ok);

  platform::SetPrinterPatienceForTests(100);
  SetPrinter("|cat >/dev/null; sleep 1");
  EXPECT_EQ(PrintJob(job), dos::DriveNotReady) << "still running at the end of the job";
  // The command is ours until it is collected: a later job collects it once
  // it has ended. (WNOWAIT looks without collecting it here.)
  SetPrinter(dir / "out.prn");
  bool collected = false;
  for (int i = 0; i < 100 && !collected; ++i) {
    EXPECT_EQ(PrintJob(job), dos::Ok);
    siginfo_t info{};
    collected = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
    if (!collected) usleep(50000);
  }
  EXPECT_TRUE(collected) << "the command was left to end and then collected";
}

}  // namespace

// Ctrl-P on the whole program: the prompt and its keys, the current sector
// and the whole target printed byte for byte, and printers that fail, take
// nothing, or end at once; the program goes on after each.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "journal/journal_writer.h"
#include "platform/printer.h"
#include "print/print_sector.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using testing_support::Attrs;
using testing_support::Cells;
using testing_support::ReadBytes;

constexpr uint8_t Role1 = 0x4F, Role2 = 0x4E, Role3 = 0x1F, Role4 = 0x1E;
const std::string Prompt = "Print <C>urrent sector only or the whole <F>ile (C/F):";
const std::string ErrorText = " ERROR  accessing printer.  Press any key: ";

class PrintCommand : public testing_support::EditorTest {
 protected:
  std::string Printed() const { return Text(ReadBytes(dir / "out.prn")); }
  static std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }
  // Sector k of a patterned file, as PrintSector prints it.
  static std::string SectorPrint(uint64_t k, uint64_t size) {
    std::vector<uint8_t> bytes(512, 0);
    uint16_t valid = 0;
    for (uint64_t i = 0; i < 512 && k * 512 + i < size; ++i, ++valid)
      bytes[i] = testing_support::PatternByte(k * 512 + i);
    std::string text;
    for (const std::string& line :
         print::PrintedSectorLines(bytes.data(), valid, static_cast<int32_t>(k)))
      text += line + "\r\n";
    return text;
  }
  static bool ErrorBoxShown() { return Cells(9, 19, 43) == ErrorText; }
  // A printer that gives up after a fifth of a second instead of ten.
  static testing_support::RunOptions Impatient() {
    testing_support::RunOptions options;
    options.beforeStart = [] { platform::SetPrinterPatienceForTests(200); };
    return options;
  }
};

TEST_F(PrintCommand, PromptTakesOnlyCFOrEscAndEscPrintsNothing) {
  std::string target = PatternFile("target.bin", 2048);
  testing_support::ScopedEnv printer("DEXLON_PRINTER", "|touch '" + (dir / "started") + "'");
  host.Key("C-p")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(8, 31, 19), "[ Print Sector(s) ]");
        EXPECT_EQ(Attrs(8, 33, 15), std::vector<uint8_t>(15, Role1));
        EXPECT_EQ(HeadlessHost::Attr(8, 11), Role2) << "the frame, from column 11";
        EXPECT_EQ(Cells(9, 13, 54), Prompt);
        EXPECT_EQ(Attrs(9, 19, 3), (std::vector<uint8_t>{Role2, Role1, Role2}));
        int row = 0, col = 0;
        ui::GetCursor(row, col);
        EXPECT_EQ(std::make_pair(row, col), std::make_pair(9, 67));
      })
      // F9 has a "C" in its low byte, Alt-C and Alt-F are other keys.
      .Keys("F9 F3 x A-c A-f Enter Space")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(9, 13, 54), Prompt) << "still asking"; })
      .Key("Esc")
      .Pause(5)
      .Check([] { EXPECT_EQ(HeadlessHost::Line(9).find("Print <C>"), std::string::npos); });
  Run({target});
  EXPECT_FALSE(fs::exists(dir / "started")) << "no job without C or F";
}

TEST_F(PrintCommand, CurrentSectorIsPrintedWithItsDecimalNumber) {
  const uint64_t size = 13 * 512;
  std::string target = PatternFile("target.bin", size);
  testing_support::ScopedEnv printer("DEXLON_PRINTER", dir / "out.prn");
  host.Keys("PgDn PgDn C-p c")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(Printed(), SectorPrint(2, size));
        EXPECT_FALSE(ErrorBoxShown());
        EXPECT_EQ(HeadlessHost::Line(9).find("Print <C>"), std::string::npos);
      })
      .Keys("End S-F7 C-p C")  // sector 12, numbers shown in hex: printed in decimal
      .Pause(5);
  Run({target});
  EXPECT_EQ(Printed(), SectorPrint(2, size) + SectorPrint(12, size));
}

// Two sectors to a page: 22 lines, three blank lines, 22 lines, three
// blank lines, a form feed; the job ends with a form feed. The sector shown
// before is shown again.
TEST_F(PrintCommand, WholeTargetPrintsTwoSectorsAPageAndComesBack) {
  const uint64_t size = 3 * 512 - 24;  // the last sector is short
  std::string target = PatternFile("target.bin", size);
  testing_support::ScopedEnv printer("DEXLON_PRINTER", "|cat > '" + (dir / "out.prn") + "'");
  const std::string blanks = " \r\n \r\n \r\n";
  host.Keys("PgDn C-p f").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 1);
    EXPECT_EQ(Cells(2, 27, 28), "Sector:        1 of        2");
    EXPECT_FALSE(ErrorBoxShown());
  });
  Run({target});
  EXPECT_EQ(Printed(), SectorPrint(0, size) + blanks + SectorPrint(1, size) + blanks + "\x0C\r\n" +
                           SectorPrint(2, size) + blanks + "\x0C");
}

// A key stops the whole target after the sector being printed: the page is
// ejected, the key is used up, and the sector shown before comes back.
TEST_F(PrintCommand, AKeyStopsTheWholeTargetAfterTheSectorBeingPrinted) {
  const uint64_t size = 1000 * 512;
  std::string target = PatternFile("target.bin", size);
  testing_support::ScopedEnv printer("DEXLON_PRINTER", dir / "out.prn");
  const std::string blanks = " \r\n \r\n \r\n";
  host.SetWorkStep(10);  // each sector takes 10 ms
  std::string summary;
  host.Keys("PgDn C-p f").Pause(25).Key("x").Pause(500).Check([&] {
    EXPECT_EQ(sectors::CurrentSector, 1);
    // What was done, said for two seconds.
    summary = HeadlessHost::ScreenText();
    EXPECT_EQ(ui::OpenWindowCount(), 1);
    EXPECT_FALSE(ErrorBoxShown());
  });
  host.Pause(2000).Check([] { EXPECT_EQ(ui::OpenWindowCount(), 0); });
  Run({target});
  const std::string printed = Printed();
  std::string expected;
  uint64_t sectors = 0;
  for (; expected.size() < printed.size() - 1; ++sectors) {
    expected += SectorPrint(sectors, size) + blanks;
    if (sectors % 2 == 1) expected += "\x0C\r\n";
  }
  EXPECT_EQ(printed, expected + "\x0C") << "whole sectors, then the page ejected";
  EXPECT_LT(printed.size(), 50 * SectorPrint(0, size).size()) << "stopped early";
  EXPECT_NE(summary.find(std::to_string(sectors) + " sectors printed (stopped by a key)"),
            std::string::npos)
      << summary;
}

// The progress box, seen as the job goes: a drive whose image lost its end
// while open. Its unreadable sectors print their mark without a pause, are
// counted on the box, and the job goes on to the end.
TEST_F(PrintCommand, ProgressBoxShowsTheSectorBeingPrinted) {
  testing_support::MakeFatImage(dir / "small.img", 160);
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", dir / "small.img");
  testing_support::ScopedEnv printer("DEXLON_PRINTER", dir / "out.prn");
  std::string sector2, count;
  std::vector<uint8_t> sector2Attrs;
  uint8_t corner = 0, cornerAttr = 0;
  host.SetWorkStep(40);
  host.OnPresent([&] {
    if (Cells(13, 32, 18) != "Printing sector 2 ") return;
    sector2 = Cells(13, 32, 17);
    sector2Attrs = Attrs(13, 32, 17);
    corner = HeadlessHost::Char(12, 30);
    cornerAttr = HeadlessHost::Attr(12, 30);
    count = Cells(14, 32, 15);
  });
  host.Pause(5)
      .Check([&] { ASSERT_EQ(truncate((dir / "small.img").c_str(), 2 * 512), 0); })
      .Keys("C-p f")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(sector2, "Printing sector 2");
        EXPECT_EQ(sector2Attrs, std::vector<uint8_t>(17, Role3));
        EXPECT_EQ(corner, 0xDA);
        EXPECT_EQ(cornerAttr, Role4);
        EXPECT_EQ(count, " Unreadable: 1 ");
        EXPECT_EQ(Cells(12, 29, 22), "318 sectors unreadable");
      })
      .Pause(320 * 4000)
      .Check([] {
        EXPECT_NE(Cells(13, 32, 15), "Printing sector");
        EXPECT_EQ(sectors::CurrentSector, 0);
      });
  Run({"A:"});
  const std::string printed = Printed();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\x0C'), 161);
  const std::vector<uint8_t> zeros(512, 0);
  std::string zeroSector;
  for (const std::string& line : print::PrintedSectorLines(zeros.data(), 512, 319))
    zeroSector += line + "\r\n";
  // Sector 319 ends a page, then the job's own form feed.
  const std::string end = zeroSector + " \r\n \r\n \r\n\x0C\r\n\x0C";
  ASSERT_GE(printed.size(), end.size());
  EXPECT_EQ(printed.substr(printed.size() - end.size()), end);
}

// The progress box counts the sectors while the status row follows them;
// and it is on screen while the program waits for a printer that takes
// nothing.
TEST_F(PrintCommand, ProgressIsShownAsTheSectorsPrintAndWhileThePrinterWaits) {
  std::string target = PatternFile("target.bin", 64 * 512);
  std::vector<std::string> shown;
  const auto progress = [&] {
    if (Cells(13, 32, 16) == "Printing sector ")
      shown.push_back(Cells(13, 32, 18) + "/" + Cells(2, 27, 28));
  };
  {
    testing_support::ScopedEnv printer("DEXLON_PRINTER", dir / "out.prn");
    host.SetWorkStep(40);
    host.OnPresent(progress);
    host.Keys("C-p f").Pause(5);
    Run({target});
    ASSERT_EQ(shown.size(), 64u);
    EXPECT_EQ(shown[0], "Printing sector 0 /Sector:        0 of       63");
    EXPECT_EQ(shown[63], "Printing sector 63/Sector:       63 of       63");
  }
  // No work step: only the wait for the printer shows the screen.
  shown.clear();
  testing_support::ScopedEnv printer("DEXLON_PRINTER", "|exec sleep 5");
  platform::HeadlessHost h;
  h.OnPresent(progress);
  h.Pause(5).Keys("C-p f").Pause(5).Check([] { EXPECT_TRUE(ErrorBoxShown()); }).Key("Space");
  testing_support::RunProgram(h, {target}, Impatient());
  ASSERT_EQ(shown.size(), 1u) << "one wait, when the pipe was full";
  // The box and the status row name the sector that filled the pipe.
  const int boxed = std::stoi(shown[0].substr(16, 2));
  EXPECT_GT(boxed, 0) << shown[0];
  std::string number = std::to_string(boxed);
  EXPECT_EQ(shown[0].substr(19, 16), "Sector: " + std::string(8 - number.size(), ' ') + number);
}

// Each failure shows the error box and nothing else happens: the box
// closes at a key (a key typed ahead does not close it), and the program
// goes on.
TEST_F(PrintCommand, PrintersThatFailShowTheErrorBox) {
  ASSERT_EQ(mkfifo((dir / "lpt").c_str(), 0666), 0);
  struct Case {
    std::string printer;
    const char* answer;
  } cases[] = {
      {"/dev/full", "c"},
      {"/dev/full", "f"},
      {dir / "lpt", "c"},  // a FIFO nobody reads: not ready
      {dir.path(), "c"},   // a directory
      {"|true", "c"},      // ends at once, reads nothing
      {"|cat >/dev/null; exit 1", "c"},
      {"|exec sleep 5", "c"},  // never reads, still running at the end
      {"|exec sleep 5", "f"},  // never reads: the pipe fills
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer + " " + c.answer);
    testing_support::ResetProgramState();
    const uint64_t size = 64 * 512;  // more than a pipe holds when printed
    std::string target = PatternFile("target.bin", size);
    testing_support::ScopedEnv printer("DEXLON_PRINTER", c.printer);
    platform::HeadlessHost h;
    h.Keys("PgDn C-p").Key(c.answer).Key("x").Pause(5).Check([&] {
      EXPECT_TRUE(ErrorBoxShown());
      EXPECT_EQ(Cells(9, 67, 1), c.answer) << "the answer, echoed in the prompt behind";
      EXPECT_EQ(HeadlessHost::Attr(9, 67), Role1);
      EXPECT_EQ(Cells(7, 34, 12), "[ Problem! ]");
      EXPECT_EQ(Attrs(7, 36, 8), std::vector<uint8_t>(8, Role3));
      EXPECT_EQ(Attrs(9, 19, 7), std::vector<uint8_t>(7, Role1));    // " ERROR "
      EXPECT_EQ(Attrs(9, 26, 21), std::vector<uint8_t>(21, Role3));  // " accessing printer.  "
      EXPECT_EQ(Attrs(9, 47, 15), std::vector<uint8_t>(15, Role4));  // "Press any key: "
      int row = 0, col = 0;
      ui::GetCursor(row, col);
      EXPECT_EQ(std::make_pair(row, col), std::make_pair(9, 62));
    });
    h.Key("Space").Pause(5).Check([] {
      EXPECT_FALSE(ErrorBoxShown());
      EXPECT_EQ(sectors::CurrentSector, 1) << "the sector shown before";
    });
    h.Key("PgDn").Pause(5).Check([] { EXPECT_EQ(sectors::CurrentSector, 2); });
    auto run = testing_support::RunProgram(h, {target}, Impatient());
    EXPECT_TRUE(h.ScriptDone());
    EXPECT_FALSE(run.exited);
  }
}

// A printer file under a file-size limit: the job stops after the sector
// during which the limit was reached, and the file holds what fitted.
TEST_F(PrintCommand, AFileSizeLimitEndsTheJobWithTheErrorBox) {
  const uint64_t size = 4 * 512;
  std::string target = PatternFile("target.bin", size);
  testing_support::ScopedEnv printer("DEXLON_PRINTER", dir / "out.prn");
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = 2048;
  setrlimit(RLIMIT_FSIZE, &limited);
  host.Keys("C-p f").Pause(5).Check([] { EXPECT_TRUE(ErrorBoxShown()); }).Key("Space").Pause(5);
  Run({target});
  setrlimit(RLIMIT_FSIZE, &old);
  const std::string all = SectorPrint(0, size) + " \r\n \r\n \r\n" + SectorPrint(1, size);
  EXPECT_EQ(Printed(), all.substr(0, 2048));
}

}  // namespace

namespace {

// A printer named by the target's own path, or by this run's journal (set
// once the first write made it): Ctrl-P prints nothing into either and
// says which file the printer is. A block device is refused in the loop
// devices' system test.
TEST_F(PrintCommand, ThePrinterIsNeverTheTargetNorTheJournal) {
  std::string target = PatternFile("target.bin", 1024);
  testing_support::ScopedEnv journals("DEXLON_JOURNAL", dir / "journals");
  testing_support::ScopedEnv printer("DEXLON_PRINTER", target);
  std::vector<uint8_t> afterWrite, journalBytes;
  std::string journalPath;
  host.Key("C-p").Pause(5).Type("c").Pause(5).Check([] {
    EXPECT_NE(HeadlessHost::ScreenText().find("ERROR  The printer is the file being edited."),
              std::string::npos)
        << HeadlessHost::ScreenText();
  });
  host.Key("Enter").Keys("F3 1 1 F4 y").Pause(5).Check([&] {
    journalPath = journal::Journal.Path;
    ASSERT_FALSE(journalPath.empty());
    setenv("DEXLON_PRINTER", journalPath.c_str(), 1);
    afterWrite = ReadBytes(target);
    journalBytes = ReadBytes(journalPath);
  });
  host.Key("C-p").Pause(5).Type("c").Pause(5).Check([] {
    EXPECT_NE(HeadlessHost::ScreenText().find("ERROR  The printer is this run's write journal."),
              std::string::npos)
        << HeadlessHost::ScreenText();
  });
  host.Key("Enter").Keys("Esc y");
  Run({target});
  EXPECT_EQ(ReadBytes(target), afterWrite);
  EXPECT_EQ(ReadBytes(journalPath), journalBytes);
}

}  // namespace

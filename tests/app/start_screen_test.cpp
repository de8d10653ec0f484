// The start-up screen and its prompt: how it looks, its hot zones, typed
// names, drive letters, wildcards and the file selector, the failure
// messages, and F5 for another target.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/app_state.h"
#include "app/start_screen.h"
#include "config/colour_scheme.h"
#include "platform/dos_files.h"
#include "platform/video.h"
#include "recovery/recovery_state.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "tests/support/screen_golden.h"
#include "ui/windows.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::EditorTest;

// Colour table attributes of the roles the screen uses.
constexpr uint8_t Role1 = 0x4F, Role2 = 0x4E, Role3 = 0x1F;
// The tone a run records for each beep. A failure message sounds it three times, so the tests
// count messages by it: two messages give 6 records, three give 9.
const platform::ToneRecord BeepTone{975, 190};

// Waits long enough for a failure message (3 seconds) to close by itself.
constexpr unsigned MessageTime = 4000;

// Each test queues keys, clicks and checks on `host` first; nothing happens until Run starts the
// program, which plays them in order. The working directory is the test's own, so bare names such
// as "disk.img" are found there.
class StartScreen : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    saved_ = fs::current_path();
    fs::current_path(dir.path());
  }
  // The working directory belongs to the whole process, so it is put back before the base class
  // tears down, and the next test starts where this one did.
  void TearDown() override {
    fs::current_path(saved_);
    EditorTest::TearDown();
  }

  // The prompt's input field: row 12, columns 41 to 74, which is 34 cells. Trailing blanks are
  // part of it, so expected values go through Padded.
  static std::string Field() { return Cells(12, 41, 34); }
  static bool PromptShown() { return Cells(12, 7, 17) == "Enter file/disk ("; }
  // Finds the text anywhere in the row, so it does not pin the column; Cells does that where the
  // position matters.
  static bool Shows(int row, const std::string& text) {
    return HeadlessHost::Line(row).find(text) != std::string::npos;
  }
  // Fills a name with blanks to the field's width: "ab:" becomes 3 characters and 31 blanks. A
  // string longer than n is cut to n.
  static std::string Padded(std::string s, size_t n = 34) {
    s.resize(n, ' ');
    return s;
  }

  fs::path saved_;
};

// The golden file holds the characters; the attributes are checked one by one here, at the edges
// where one colour gives way to the next.
TEST_F(StartScreen, IsDrawnExactly) {
  host.Pause(5)
      .Check([] {
        testing_support::ExpectScreen("app/screens/start_screen.txt");
        EXPECT_EQ(HeadlessHost::Attr(1, 1), Role3) << "shaded background";
        EXPECT_EQ(HeadlessHost::Char(25, 80), 0xB0);
        EXPECT_EQ(HeadlessHost::Attr(2, 5), Role2) << "box";
        EXPECT_EQ(HeadlessHost::Attr(10, 40), Role2) << "inside the box";
        EXPECT_EQ(HeadlessHost::Attr(3, 14), Role1) << "logo";
        EXPECT_EQ(HeadlessHost::Attr(8, 66), Role1);
        // The label's first three cells, columns 67 to 69, stand out in Role1 and the rest of it
        // is Role2.
        EXPECT_EQ(testing_support::Attrs(11, 67, 8),
                  (std::vector<uint8_t>{Role1, Role1, Role1, Role2, Role2, Role2, Role2, Role2}));
        EXPECT_EQ(HeadlessHost::Attr(12, 7), Role2);
        EXPECT_EQ(testing_support::Attrs(12, 23, 4),
                  (std::vector<uint8_t>{Role2, Role1, Role1, Role1}))
            << "( then Esc";
        EXPECT_EQ(testing_support::Attrs(12, 32, 4),
                  (std::vector<uint8_t>{Role2, Role1, Role1, Role2}))
            << "F2";
        EXPECT_EQ(HeadlessHost::Attr(12, 40), Role2);
        EXPECT_EQ(HeadlessHost::Attr(12, 41), 0x70) << "the field";
        EXPECT_EQ(HeadlessHost::Attr(12, 74), 0x70);
        EXPECT_EQ(HeadlessHost::Attr(12, 75), Role2);
        EXPECT_FALSE(platform::CursorHidden());
        // The video state counts from 0 while Attr and Char count from 1, so row 11, column 40 is
        // the field's first cell at row 12, column 41.
        EXPECT_EQ(platform::Video.cursorRow, 11);
        EXPECT_EQ(platform::Video.cursorCol, 40);
      })
      .Key("Esc");
  auto run = Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.consoleLines.empty());
}

TEST_F(StartScreen, LogoIsSixRowsOf53BlockCharacters) {
  for (const std::string& row : app::StartLogo) {
    EXPECT_EQ(row.size(), 53u);
    // The unsigned type matters: as a signed char every byte from 0x80 up would be negative and
    // fail the comparison with 0xB0.
    for (unsigned char c : row) EXPECT_TRUE(c == ' ' || (c >= 0xB0 && c <= 0xDF)) << int(c);
  }
}

// With /B and no name there is nothing to complain about: the prompt comes up without a message
// window and without a beep, in the monochrome attributes.
TEST_F(StartScreen, MonochromeAloneShowsThePromptAtOnce) {
  host.Pause(5)
      .Check([] {
        EXPECT_TRUE(PromptShown());
        EXPECT_EQ(HeadlessHost::Attr(1, 1), 0x07) << "mono role 3";
        EXPECT_EQ(HeadlessHost::Attr(3, 14), 0x0F) << "mono role 1";
        EXPECT_EQ(HeadlessHost::Attr(12, 7), 0x07) << "mono role 2";
        EXPECT_EQ(ui::OpenWindowCount(), 0) << "no message";
      })
      .Key("Esc");
  auto run = Run({"/B"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.tones.empty());
}

// 2048 bytes are 4 sectors, numbered 0 to 3, and the screen shows the highest number rather than
// the count. On the main screen Esc needs a y after it before the program ends.
TEST_F(StartScreen, ATypedNameOpensItsMainScreen) {
  PatternFile("disk.img", 2048);
  host.Type("disk.img").Key("Enter").Pause(5).Check([] {
    EXPECT_TRUE(Shows(2, "DISK.IMG"));
    EXPECT_TRUE(Shows(2, "Sector:        0 of        3"));
  });
  host.Keys("Esc y");
  EXPECT_EQ(Run({}).exitCode, 0);
}

TEST_F(StartScreen, ATypedNameOpensTheFileOfThatCase) {
  // Two files whose names differ only in case: the one typed is opened.
  PatternFile("disk.img", 2048);
  // The twin has a single sector, so opening it by mistake would show 0 as the last sector instead
  // of 3. The test needs a file system that tells case apart.
  PatternFile("DISK.IMG", 512);
  host.Type("disk.img").Key("Enter").Pause(5).Check([] {
    EXPECT_TRUE(Shows(2, "Sector:        0 of        3"));
  });
  host.Keys("Esc y");
  EXPECT_EQ(Run({}).exitCode, 0);
}

// Column 25 lies inside the highlighted Esc at columns 24 to 26. No key follows the click in the
// script, so the click alone has to end the program.
TEST_F(StartScreen, TheEscLabelEndsTheProgram) {
  host.Pause(5).Click(12, 25);
  auto run = Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(HeadlessHost::Line(1), "") << "the screen is cleared";
}

// The same click opens the window and closes it again. Column 70 is just past the highlighted
// cells 67 to 69, so the zone has to be wider than the highlight.
TEST_F(StartScreen, TheF10LabelShowsAndHidesTheEditingKeys) {
  host.Pause(5)
      .Click(11, 70)
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(15, 48, 16), "[ Editing Keys ]");
        EXPECT_EQ(HeadlessHost::Attr(16, 40), 0x1B) << "role 9";
        EXPECT_EQ(HeadlessHost::Attr(16, 53), 0x1E) << "role 10";
      })
      .Click(11, 70)
      .Pause(5)
      .Check([] { EXPECT_EQ(ui::OpenWindowCount(), 0); })
      .Key("Esc");
  EXPECT_EQ(Run({}).exitCode, 0);
}

// F2, its label, and Enter on an empty field open the selector with *.*;
// leaving it without a choice shows the prompt again with an empty field.
TEST_F(StartScreen, F2TheF2LabelAndAnEmptyFieldOpenTheSelector) {
  PatternFile("one.bin", 512);
  PatternFile("two.dat", 512);
  // The highlight starts on row 5, and the files are listed from row 6. One Down therefore reaches
  // the first file, which the tests that choose from the list rely on.
  auto selectorShown = [] {
    EXPECT_TRUE(Shows(4, "[ *.* ]")) << HeadlessHost::Line(4);
    EXPECT_EQ(Cells(6, 48, 14), "ONE.BIN       ");
    EXPECT_EQ(Cells(7, 48, 14), "TWO.DAT       ");
    EXPECT_EQ(HeadlessHost::Attr(5, 48), 0x70) << "highlight in role 10's list";
    EXPECT_EQ(HeadlessHost::Attr(6, 48), 0x1E);
  };
  // Leaving the selector does not bring back what was typed before it: the "abc" below is gone.
  auto promptAgain = [] {
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(Field(), Padded(""));
  };
  // The typed "abc" is not used as a name or a mask: F2 opens the selector with *.* all the same.
  host.Pause(5)
      .Type("abc")
      .Key("F2")
      .Pause(5)
      .Check(selectorShown)
      .Key("Esc")
      .Pause(5)
      .Check(promptAgain);
  // Column 34 is the second of the two highlighted cells of the F2 label, columns 33 and 34.
  host.Click(12, 34).Pause(5).Check(selectorShown).Key("Esc").Pause(5).Check(promptAgain);
  // The field is empty here because promptAgain has just checked it, so this Enter is the
  // empty-field case.
  host.Key("Enter").Pause(5).Check(selectorShown).Key("Esc").Pause(5).Check(promptAgain);
  host.Key("Esc");
  EXPECT_EQ(Run({}).exitCode, 0);
}

// The mask ignores case, so c.COM matches *.com, and the blank third row shows that b.exe was left
// out. Two Downs go from row 5 to C.COM on row 7. Its 600 bytes fill one sector and 88 bytes of a
// second, so the last sector is 1.
TEST_F(StartScreen, AWildcardNameIsTheSelectorsMask) {
  PatternFile("a.com", 512);
  PatternFile("b.exe", 512);
  PatternFile("c.COM", 600);
  host.Type("*.com")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(4, "[ *.COM ]")) << HeadlessHost::Line(4);
        EXPECT_EQ(Cells(6, 48, 14), "A.COM         ");
        EXPECT_EQ(Cells(7, 48, 14), "C.COM         ");
        EXPECT_EQ(Cells(8, 48, 14), "              ");
      })
      .Keys("Down Down Enter")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(2, "C.COM"));
        EXPECT_TRUE(Shows(2, "Sector:        0 of        1"));
        EXPECT_EQ(ui::OpenWindowCount(), 0);
      })
      .Keys("Esc y");
  EXPECT_EQ(Run({}).exitCode, 0);
  // The selector may change directory while it is used; after a choice the process must be back
  // where it began, or later relative names would miss.
  EXPECT_EQ(fs::current_path(), fs::path(dir.path())) << "the selector went back";
}

// Walking into a subdirectory and choosing a name longer than the list (and
// the field) shows: the whole name is opened.
TEST_F(StartScreen, TheSelectorOpensAFileInASubdirectoryByItsWholeName) {
  fs::create_directory(dir / "Images");
  PatternFile("Images/a-floppy-image-with-a-long-name.img", 1024);
  host.Key("F2")
      .Keys("Down Enter")  // <IMAGES>
      .Keys("Down Enter")  // the image
      .Pause(5)
      .Check([] {
        const std::string tail = "/IMAGES/A-FLOPPY-IMAGE-WITH-A-LONG-NAME.IMG";
        // Guards the subtraction below: the sizes are unsigned, so a name shorter than the tail
        // would wrap around. A failed ASSERT leaves only this check, and the script goes on.
        ASSERT_GT(sectors::TargetName.size(), tail.size());
        EXPECT_EQ(sectors::TargetName.substr(sectors::TargetName.size() - tail.size()), tail);
        EXPECT_TRUE(Shows(2, "Sector:        0 of        1"));
        EXPECT_NE(sectors::TargetFile, platform::NoFile);
      })
      .Keys("Esc y");
  EXPECT_EQ(Run({}).exitCode, 0);
}

// A name that is not ASCII is listed and framed as its code page 437 glyphs
// and opened by its real bytes.
TEST_F(StartScreen, ANonAsciiNameIsShownAsItsGlyphs) {
  // The two UTF-8 bytes of the accented letter take one cell on the screen, so the name is 8
  // glyphs and 6 blanks fill the list's 14 columns.
  PatternFile("Caf\xC3\xA9.bin", 512);
  host.Key("F2")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(6, 48, 14), "CAFé.BIN      "); })
      .Keys("Down Enter")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(2, 5, 9), "CAFé.BIN "); })
      .Keys("Esc y");
  EXPECT_EQ(Run({}).exitCode, 0);
}

// Three ways a letter can be bad: a digit, the character just after Z in ASCII, and a real letter
// with no image mapped to it. The last needs DEXLON_DRIVE_Q to be unset. Then the mapped A: opens:
// 1440 KiB are 2880 sectors, so the last is 2879.
TEST_F(StartScreen, DriveLettersOpenDrivesAndBadLettersAreReported) {
  std::string image = dir / "floppy.img";
  testing_support::MakeFatImage(image, 1440, 12);
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", image);
  // Makes a check for one name. `what` is captured by value, since the check runs later, inside
  // Run; it points to a string literal, which is still there then.
  const auto invalid = [](const char* what) {
    return [what] {
      EXPECT_TRUE(Shows(12, "Invalid disk letter:  try again!")) << what;
      EXPECT_FALSE(Shows(10, "I/O Error")) << "a letter DOS does not know reads nothing";
    };
  };
  host.Type("1:")
      .Key("Enter")
      .Pause(5)
      .Check(invalid("1:"))
      .Pause(MessageTime)
      .Check([] { EXPECT_EQ(Field(), Padded("")) << "an invalid drive empties the field"; })
      .Type("[:")
      .Key("Enter")
      .Pause(5)
      .Check(invalid("[:"))
      .Pause(MessageTime)
      .Type("q:")
      .Key("Enter")
      .Pause(5)
      .Check(invalid("q:, not mapped"))
      .Pause(MessageTime)
      .Type("a:")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(sectors::DiskMode);
        EXPECT_EQ(sectors::LastSector, 2879);
        EXPECT_TRUE(Shows(2, "A:"));
      })
      .Keys("Esc y");
  auto run = Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(std::count(run.tones.begin(), run.tones.end(), BeepTone), 9) << "3 beeps each";
}

// A mapped drive whose boot sector cannot be read: the DOS error window for
// the read's error word first, then the message.
TEST_F(StartScreen, AnUnreadableDriveShowsItsErrorFirst) {
  // The letter is mapped, so unlike an unmapped one it gets as far as a read, which fails because
  // the image does not exist.
  testing_support::ScopedEnv drive("DEXLON_DRIVE_B", dir / "no-such-image");
  host.Type("b:")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(10, "I/O Error"));
        EXPECT_TRUE(Shows(12, "Unknown error reading disk"));
        EXPECT_EQ(HeadlessHost::Attr(12, 28), Role1);
      })
      .Pause(6000)
      .Check([] { EXPECT_TRUE(Shows(12, "Invalid disk letter:  try again!")); })
      .Pause(MessageTime)
      .Key("Esc");
  EXPECT_EQ(Run({}).exitCode, 0);
}

// Two characters before the colon make "ab:" a file name, not a drive, so it is looked up as a
// file. Typing "locked.bin" over the kept "ab:" leaves only the new name: the first key typed
// replaces what the prompt proposes.
TEST_F(StartScreen, AMissingOrReadOnlyFileIsReportedAndItsNameKept) {
  std::string locked = PatternFile("locked.bin", 512);
  fs::permissions(locked, fs::perms::owner_read);
  host.Type("ab:")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(12, "File not found:  try again!"));
        EXPECT_EQ(HeadlessHost::Attr(12, 27), 0x1F) << "role 3 text";
        EXPECT_EQ(HeadlessHost::Attr(10, 26), 0x1E) << "role 4 box";
      })
      .Pause(MessageTime)
      .Check([] { EXPECT_EQ(Field(), Padded("ab:")) << "a file name, kept as typed"; })
      .Type("locked.bin")
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "That is a Read-Only file!")); })
      .Pause(MessageTime)
      .Check([] { EXPECT_EQ(Field(), Padded("locked.bin")); })
      .Key("Esc");
  auto run = Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.tones, std::vector<platform::ToneRecord>(6, BeepTone));
}

// The message comes up before any key is pressed, as the name came from the command line, and the
// prompt then proposes that name.
TEST_F(StartScreen, AReadOnlyFileOnTheCommandLineIsReportedThenAskedFor) {
  std::string locked = PatternFile("locked.bin", 512);
  fs::permissions(locked, fs::perms::owner_read);
  PatternFile("free.bin", 1024);
  host.Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "That is a Read-Only file!")); })
      .Pause(MessageTime)
      .Check([] {
        EXPECT_TRUE(PromptShown());
        EXPECT_EQ(Field(), Padded("locked.bin"));
      })
      .Type("free.bin")
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(2, "FREE.BIN")); })
      .Keys("Esc y");
  EXPECT_EQ(Run({"locked.bin"}).exitCode, 0);
}

// A name that exists but is no file nor disk is not "not found"; a file the
// user may not read at all is denied, with /R too: "Read-Only" is only for a
// file that reads but does not write.
TEST_F(StartScreen, WhatCannotBeOpenedIsToldForWhatItIs) {
  // A FIFO with no writer would block a plain open for reading, so the program has to tell what
  // the name is without waiting on it.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  // `unprivileged` runs the case as another user, because root may read and write a file whatever
  // its permission bits say.
  struct Case {
    std::string name;
    std::vector<std::string> args;
    bool unprivileged;
    std::string message;
  } cases[] = {
      {"folder", {}, false, "Not a file or a disk:  try again!"},
      {"/dev/null", {}, false, "Not a file or a disk:  try again!"},
      {"/dev/zero", {"/R"}, false, "Not a file or a disk:  try again!"},
      {"pipe", {}, false, "Not a file or a disk:  try again!"},
      {"secret.bin", {}, true, "Access denied:  try again!"},
      {"secret.bin", {"/R"}, true, "Access denied:  try again!"},
      {"readable.bin", {}, true, "That is a Read-Only file!"},
  };
  std::string secret = PatternFile("secret.bin", 512);
  fs::permissions(secret, fs::perms::none);
  std::string readable = PatternFile("readable.bin", 512);
  fs::permissions(readable, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The user nobody reaches the files, and may read neither the secret
  // (root's, or the user's own without read permission) nor write the other.
  fs::permissions(dir.path(), fs::perms(0755));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name, message = c.message;
    const std::vector<std::string> args = c.args;
    // Each case runs in a child process, so a change of user and the program's global state end
    // with it. The captures by reference hold because the script is built and played inside this
    // one call.
    testing_support::RunInChild(
        [&] {
          // The child builds its own host and goes through RunProgram with it, so that each case
          // plays a fresh script instead of adding to the fixture's.
          platform::HeadlessHost runHost;
          runHost.Type(name)
              .Key("Enter")
              .Pause(5)
              .Check([&] {
                EXPECT_TRUE(Shows(12, message)) << HeadlessHost::Line(12);
                EXPECT_FALSE(sectors::TargetOpen());
              })
              .Pause(MessageTime)
              .Check([&] { EXPECT_EQ(Field(), Padded(name)) << "the name kept for correction"; })
              .Key("Esc");
          auto run = testing_support::RunProgram(runHost, args);
          EXPECT_EQ(run.exitCode, 0);
          // The checks are part of the script: a program that ended early would skip them unseen,
          // so the script must have been played to its end.
          EXPECT_TRUE(runHost.ScriptDone());
        },
        c.unprivileged);
  }
}

// The field keeps the name in the case it was typed: upper-cased after the
// message, Enter would open another file whose name differs only in case.
TEST_F(StartScreen, AReadOnlyNameIsKeptAsTypedAndNeverOpensItsCaseTwin) {
  // The twin is left writable and would open without a message, so the second Read-Only message
  // and the absence of an open target both show that it was not chosen.
  std::string locked = PatternFile("foo.bin", 512);
  fs::permissions(locked, fs::perms::owner_read);
  PatternFile("FOO.BIN", 1024);
  host.Type("foo.bin")
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "That is a Read-Only file!")); })
      .Pause(MessageTime)
      .Check([] { EXPECT_EQ(Field(), Padded("foo.bin")); })
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(12, "That is a Read-Only file!")) << "the same file again";
        EXPECT_FALSE(sectors::TargetOpen());
      })
      .Pause(MessageTime)
      .Key("Esc");
  EXPECT_EQ(Run({}).exitCode, 0);
}

// F5 closes the target and any recovery file before it asks; the prompt
// proposes the old name, and Esc there ends the program.
TEST_F(StartScreen, F5ClosesTheTargetAndTheRecoveryFileAndAsksAgain) {
  // 1536 bytes are 3 sectors, so the second target shows 2 as its last. The proposed name is
  // "first.bin", as given, not the upper-cased name on the main screen.
  PatternFile("first.bin", 512);
  PatternFile("second.bin", 1536);
  host.Pause(5)
      .Check([&] {
        // A recovery file open, as F1 leaves one.
        recovery::RecoveryName = "SAVE.REC";
        // The state is set by hand: a real file is created so that there is an open handle to
        // close. After F5 both the flag and the handle must be cleared, as one without the other
        // would leave a stale file.
        ASSERT_EQ(platform::DosCreate(dir / "save.rec", recovery::RecoveryFile), 0);
        recovery::RecoveryOpen = true;
      })
      .Key("F5")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(PromptShown());
        EXPECT_EQ(Field(), Padded("first.bin"));
        EXPECT_EQ(sectors::TargetFile, platform::NoFile);
        EXPECT_FALSE(recovery::RecoveryOpen);
        EXPECT_EQ(recovery::RecoveryFile, platform::NoFile);
      })
      .Type("second.bin")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(2, "SECOND.BIN"));
        EXPECT_TRUE(Shows(2, "Sector:        0 of        2"));
        EXPECT_EQ(Cells(2, 76, 3), "   ") << "no [S]";
      })
      .Click(25, 39)  // the F5 label
      .Pause(5)
      .Pause(5)
      .Check([] { EXPECT_EQ(Field(), Padded("second.bin")); })
      .Key("Esc");
  auto run = Run({"first.bin"});
  EXPECT_EQ(run.exitCode, 0);
}

// DiskMode must already be false while the prompt is up, not just after the next target opens, so
// no drive is taken to be open in between.
TEST_F(StartScreen, F5FromADriveAsksToo) {
  std::string image = dir / "floppy.img";
  testing_support::MakeFatImage(image, 1440, 12);
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", image);
  PatternFile("file.bin", 512);
  host.Pause(5)
      .Key("F5")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(PromptShown());
        EXPECT_EQ(Field(), Padded("A:"));
        EXPECT_FALSE(sectors::DiskMode);
      })
      .Type("file.bin")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(2, "FILE.BIN"));
        EXPECT_FALSE(sectors::DiskMode);
      })
      .Keys("Esc y");
  EXPECT_EQ(Run({"A:"}).exitCode, 0);
}

// Names longer than the field: the selector's choice after F5 is proposed
// whole, and Enter opens it again.
TEST_F(StartScreen, ALongNameIsProposedWholeAfterF5) {
  // The directory's name alone has 35 characters, one more than the field shows, so the path is
  // too long wherever the test directory lies.
  fs::create_directory(dir / "a-directory-with-a-rather-long-name");
  std::string file = PatternFile("a-directory-with-a-rather-long-name/sector-dump.bin", 512);
  host.Pause(5)
      .Key("F5")
      .Pause(5)
      .Check([] {
        EXPECT_GT(sectors::TargetNameAsGiven.size(), 34u);
        // Only the first 34 characters are on the screen. Enter then has to use the whole name
        // behind them, as the visible part alone names no file.
        EXPECT_EQ(Field(), sectors::TargetNameAsGiven.substr(0, 34));
      })
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(2, "SECTOR-DUMP.BIN")); })
      .Keys("Esc y");
  EXPECT_EQ(Run({file}).exitCode, 0);
}

}  // namespace

// Start-up and the end of the program: the command line, a missing target,
// the quit question with every kind of answer, and what Shutdown restores.
#include <gtest/gtest.h>

#include <set>

#include "app/app_state.h"
#include "app/command_table.h"
#include "config/config_block.h"
#include "platform/video.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "tests/support/screen_golden.h"

namespace {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::EditorTest;

// Runs the program on a headless host and checks how it starts and ends, by exit code, console
// lines and screen. A test first queues keys, pauses and checks on the host and then starts the
// run, so a Check's body executes in the middle of the run, while the lines after the run judge
// the finished program. Tests that loop over several runs reset the program's state and take a new
// host each time, since that state is global. The last test starts no run and walks the command
// table.
class Startup : public EditorTest {};

TEST_F(Startup, MissingFileEndsWithAConsoleLineAndExitCodeOne) {
  auto run = Run({dir / "no-such-file"});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 1);
  // The whole list is compared, as are the tones below, so a second line or a further tone fails
  // too.
  EXPECT_EQ(run.consoleLines, (std::vector<std::string>{"Dexlon Error:  File not found."}));
  EXPECT_EQ(run.tones, (std::vector<platform::ToneRecord>{{975, 190}}));
  // The screen was never shown: the line belongs to the shell.
  EXPECT_EQ(host.Presents(), 0);
}

// It exists, so it is not "not found": it is said what it is not.
TEST_F(Startup, ANameOfNoFileNorDiskEndsWithItsOwnConsoleLine) {
  for (const std::string& name : {dir.path(), std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    testing_support::ResetProgramState();
    platform::HeadlessHost runHost;
    auto run = testing_support::RunProgram(runHost, {name});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.consoleLines, (std::vector<std::string>{"Dexlon Error:  Not a file or a disk."}));
    EXPECT_EQ(runHost.Presents(), 0);
  }
}

TEST_F(Startup, TwoParametersAlwaysNameATarget) {
  // "/B" first and a name second names a target "/B", which is not found.
  std::string file = PatternFile("real.bin", 512);
  // The second parameter is a file that exists, so "File not found" shows that "/B" was taken as
  // the target.
  auto run = Run({"/B", file});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.consoleLines, (std::vector<std::string>{"Dexlon Error:  File not found."}));
}

TEST_F(Startup, CommandLineIsUpperCasedAndExtraParametersIgnored) {
  std::string file = PatternFile("args.bin", 512);
  host.Pause(5).Check([] {
    EXPECT_EQ(app::CommandArg2, "/B");
    // The ignored parameter still counts: the file, "/b" and "ignored" make 3.
    EXPECT_EQ(app::CommandArgCount, 3);
    EXPECT_FALSE(app::FromCommandLine);
    EXPECT_NE(sectors::TargetName.find("ARGS.BIN"), std::string::npos);
  });
  Run({file, "/b", "ignored"});
}

TEST_F(Startup, QuitQuestionWindow) {
  std::string file = PatternFile("quit.bin", 1024);
  host.Key("Esc")
      .Pause(5)
      .Check([] {
        testing_support::ExpectScreen("app/screens/quit_question_esc.txt");
        // The line starts at column 22 with a blank, so "Esc" fills columns 23 to 25 and column 27
        // is the "h" of "has". Both attributes have background 4 (red); only the foreground
        // changes, from F to E.
        EXPECT_EQ(HeadlessHost::Attr(12, 22), 0x4F);  // the key name
        EXPECT_EQ(HeadlessHost::Attr(12, 27), 0x4E);  // "has been struck."
        EXPECT_EQ(HeadlessHost::Attr(14, 23), 0x4E);
        EXPECT_FALSE(platform::CursorHidden());
        EXPECT_EQ(platform::Video.cursorRow, 13);
        EXPECT_EQ(platform::Video.cursorCol, 36);
      })
      .Key("y");
  auto run = Run({file});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.consoleLines.empty());
}

TEST_F(Startup, EveryQuitKeyNamesItself) {
  struct Case {
    const char* key;
    const char* line;
  } cases[] = {
      {"Esc", " Esc has been struck."},
      {"F9", " F9 has been struck."},
      {"C-c", " Ctrl-C has been struck."},
      {"Break", " Ctrl-Break has been struck."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    testing_support::ResetProgramState();
    std::string file = PatternFile("keys.bin", 1024);
    platform::HeadlessHost h;
    h.Key(c.key)
        .Pause(5)
        .Check([&] {
          // The expected text sets how many cells are read: " Ctrl-C has been struck." is 24
          // characters, so columns 22 to 45 are compared.
          EXPECT_EQ(Cells(12, 22, static_cast<int>(std::string(c.line).size())), c.line);
          EXPECT_EQ(Cells(14, 23, 13), "Quit Dexlon? ");
        })
        .Key("Y");
    auto run = testing_support::RunProgram(h, {file});
    EXPECT_EQ(run.exitCode, 0);
  }
}

TEST_F(Startup, AnyOtherAnswerLeavesTheScreenAsItWas) {
  std::string file = PatternFile("stay.bin", 1024);
  std::string before;
  host.Pause(5).Check([&] { before = HeadlessHost::ScreenText(); });
  // Shift-F6 and Alt-2 carry the low byte of a Y in their KeyCodes.
  for (const char* answer : {"n", "N", "Esc", "Enter", "F9", "Space", "A-y", "S-F6", "A-2"}) {
    // These lambdas run only inside Run below. The answer is therefore captured by value, as the
    // loop variable is gone by then, while before is captured by reference because the first Check
    // fills it during the run.
    host.Key("Esc").Key(answer).Pause(5).Check([&, answer] {
      EXPECT_EQ(HeadlessHost::ScreenText(), before) << answer;
      EXPECT_TRUE(platform::CursorHidden()) << answer;
    });
  }
  host.Key("C-a").Pause(5).Check([&] { EXPECT_EQ(HeadlessHost::ScreenText(), before); });
  auto run = Run({file});
  // The run stopped because the keys ran out, so none of the nine answers quit the program.
  EXPECT_TRUE(run.scriptEnded);
  EXPECT_FALSE(run.exited);
}

TEST_F(Startup, ExitWithoutConfirmationQuitsAtOnce) {
  for (const char* key : {"Esc", "F9", "C-c", "Break"}) {
    SCOPED_TRACE(key);
    testing_support::ResetProgramState();
    std::string file = PatternFile("fast.bin", 1024);
    platform::HeadlessHost h;
    // No answer is queued: if the question still appeared, the script would end there and exited
    // would be false.
    h.Key(key);
    testing_support::RunOptions options;
    options.beforeStart = [] { config::ConfigRecord()[config::RecordExitWithoutConfirm] = 1; };
    auto run = testing_support::RunProgram(h, {file}, options);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
  }
}

TEST_F(Startup, ShutdownPutsBackWhatStartupFound) {
  std::string file = PatternFile("restore.bin", 1024);
  testing_support::RunOptions options;
  options.beforeStart = [] {
    platform::Video.colourSelect = 0xC5;
    platform::Video.cursorLines = 0x0607;
  };
  host.Pause(5)
      .Check([] {
        EXPECT_EQ(platform::Video.colourSelect, 0x01);  // role 7: the border
        EXPECT_TRUE(platform::CursorHidden());
      })
      .Keys("Esc y");
  auto run = Run({file}, options);
  EXPECT_EQ(run.exitCode, 0);
  // Of the 0xC5 set before the start, the upper four bits are expected back and the lower four are
  // 0.
  EXPECT_EQ(platform::Video.colourSelect, 0xC0);
  EXPECT_EQ(platform::Video.cursorLines, 0x0607);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(HeadlessHost::Line(row), "") << row;
  EXPECT_EQ(HeadlessHost::Attr(1, 1), 0x07);
  EXPECT_FALSE(sectors::TargetOpen());
}

TEST_F(Startup, CommandTableHoldsEachKeyOnce) {
  std::set<int> keys;
  for (auto* b = app::CommandTableBegin(); b != app::CommandTableEnd(); ++b) {
    // insert reports false in second when the key is already in the set, so a duplicate fails
    // under its key's name.
    EXPECT_TRUE(keys.insert(b->key).second) << b->keyName;
    EXPECT_NE(b->command, nullptr) << b->keyName;
  }
  EXPECT_EQ(app::FindCommand(-1), nullptr);
  EXPECT_EQ(app::FindCommand(1), nullptr);
  EXPECT_NE(app::FindCommand(337), nullptr);
}

}  // namespace

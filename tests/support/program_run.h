// Runs the whole editor on the headless host, from start-up to its end, the
// way a user's session runs: a script of keys, clicks and pauses in place of
// the user, then the exit code, the console lines, the tones and the screen
// for the test to check.
//
//   platform::HeadlessHost host;
//   host.Keys("PgDn End").Check([] { EXPECT_EQ(...); }).Keys("Esc y");
//   RunResult run = RunProgram(host, {file});
//   EXPECT_EQ(run.exitCode, 0);
//
// Checks in the script run when the program gets there (it is waiting for
// the next input). After the run the screen stays as the program left it
// (HeadlessHost::ScreenText, Line, Attr, Char).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "platform/video.h"

namespace testing_support {

struct RunOptions {
  uint8_t videoMode = platform::ColourVideoMode;  // MonoVideoMode: a terminal without colours
  bool mouse = true;                              // the terminal reports the mouse
  // Runs after the reset, before start-up: e.g. to change the in-memory
  // configuration block as a customized executable would hold it.
  std::function<void()> beforeStart;
};

struct RunResult {
  bool exited = false;       // ended through platform::ExitProgram
  int exitCode = -1;         // its code, when exited
  bool scriptEnded = false;  // waited for input the script never gave
  std::vector<std::string> consoleLines;
  std::vector<platform::ToneRecord> tones;
};

// Puts the machine (platform/) and every unit's state back to that of a
// program not yet started: the units through the program's own list,
// app::ResetEveryUnit, where a unit that keeps program-wide state adds its
// reset. The first call of
// a process also points XDG_STATE_HOME into the build tree (and unsets
// DEXLON_JOURNAL), so the journals of the tests' writes stay there.
void ResetProgramState(uint8_t videoMode = platform::ColourVideoMode);

// Resets everything, installs the host, runs RunEditor(args) until it ends
// or the script runs out, and takes the host out again.
RunResult RunProgram(platform::HeadlessHost& host, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// Sets (or with nullopt unsets) an environment variable for the life of the
// object, e.g. DEXLON_DRIVE_A for a test's image.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace testing_support

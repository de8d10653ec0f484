#include "tests/support/program_run.h"

#include <stdlib.h>

#include "app/program.h"
#include "app/unit_reset.h"
#include "config/customize_state.h"
#include "platform/claimed_files.h"
#include "platform/drives.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "recovery/recovery_state.h"
#include "sectors/sector_source.h"

namespace testing_support {

namespace {

// The journals of the tests' writes stay in the build tree, never in the
// home of whoever runs the tests. Once per process: a test that points
// XDG_STATE_HOME elsewhere afterwards keeps its own setting.
void KeepJournalsInTheBuildTree() {
  static bool done = false;
  if (done) return;
  setenv("XDG_STATE_HOME", DEXLON_TEST_STATE_DIR, 1);
  unsetenv("DEXLON_JOURNAL");
  done = true;
}

}  // namespace

void ResetProgramState(uint8_t videoMode) {
  KeepJournalsInTheBuildTree();
  platform::ResetVideo(videoMode);
  platform::ResetKeyboard();
  platform::ClearConsoleLines();
  platform::SetHeapLimitForTests(std::nullopt);
  platform::ResetPrinter();
  platform::ResetClaimedFiles();
  app::ResetEveryUnit();
  platform::CloseDrives();
  platform::SetDrivesReadOnly(false);
  // Without a path the customization screen asks for a name: a test never
  // finds its own executable, a copy of the program, by itself.
  platform::SetProgramPath("");
}

RunResult RunProgram(platform::HeadlessHost& host, const std::vector<std::string>& args,
                     const RunOptions& options) {
  host.SetMouseAvailable(options.mouse);
  platform::SetHost(&host);
  ResetProgramState(options.videoMode);
  platform::InstallMouseDriver(options.mouse);
  if (options.beforeStart) options.beforeStart();

  RunResult result;
  try {
    RunEditor(args);
  } catch (const platform::ProgramExit& exit) {
    result.exited = true;
    result.exitCode = exit.code;
  } catch (const platform::ScriptEnded&) {
    result.scriptEnded = true;
  }
  // Files the run left open are closed, as the end of a process would.
  sectors::CloseTarget();
  recovery::CloseRecoveryFile();
  platform::CloseDrives();
  config::CloseExecutable();
  result.consoleLines = platform::ConsoleLines();
  result.tones = host.Tones();
  platform::SetHost(nullptr);
  return result;
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  if (const char* old = getenv(name_.c_str())) old_ = old;
  if (value)
    setenv(name_.c_str(), value->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    setenv(name_.c_str(), old_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

}  // namespace testing_support

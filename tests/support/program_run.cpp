#include "tests/support/program_run.h"

#include <stdlib.h>

#include "app/app_state.h"
#include "app/program.h"
#include "app/target_mapfile.h"
#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "config/customize_state.h"
#include "dialogs/bad_sectors_window.h"
#include "dialogs/help_viewer.h"
#include "disklayout/sector_layout.h"
#include "dialogs/seek_state.h"
#include "edit/edit_mode.h"
#include "edit/write_sector.h"
#include "journal/journal_writer.h"
#include "platform/claimed_files.h"
#include "platform/drives.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "recovery/recovery_state.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "view/sector_view.h"
#include "view/status_line.h"
#include "view/value_panel.h"
#include "view/work_reads.h"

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
  disklayout::ResetSectorLayout();
  sectors::ResetSectors();
  platform::CloseDrives();
  platform::SetDrivesReadOnly(false);
  ui::ResetToolkit();  // the line editor and the mouse with it
  config::ResetConfig();
  config::ResetColourScheme();
  config::ResetCustomize();
  // Without a path the customization screen asks for a name: a test never
  // finds its own executable, a copy of the program, by itself.
  platform::SetProgramPath("");
  view::ResetSectorView();
  view::ResetStatusLine();
  view::ResetWorkReads();
  dialogs::ResetBadSectorsWindow();
  app::ResetTargetMapfile();
  view::ResetValuePanel();
  edit::ResetWriteSector();
  edit::ResetEditMode();
  journal::ResetJournal();
  recovery::ResetRecovery();
  search::InitSearch();
  dialogs::ResetSeekState();
  dialogs::ResetHelpWindows();
  app::ResetAppState();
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

#include "app/startup.h"

#include "app/app_state.h"
#include "app/start_screen.h"
#include "app/target_mapfile.h"
#include "app/unit_reset.h"
#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "disklayout/sector_layout.h"
#include "journal/journal_writer.h"
#include "platform/dos_files.h"
#include "platform/system.h"
#include "platform/upper_case.h"
#include "platform/video.h"
#include "recovery/recovery_state.h"
#include "search/search_state.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/key_bars.h"
#include "view/main_frame.h"
#include "view/number_text.h"
#include "view/sector_fields.h"
#include "view/sector_view.h"
#include "view/status_line.h"
#include "view/value_panel.h"

namespace app {
namespace {

// /R (any case) or --read-only, wherever it stands: the targets are opened
// for reading only. The switch is taken out before the other parameters
// are read, so `FILE /R` names FILE and `/R` alone names no target.
bool IsReadOnlySwitch(const std::string& arg) {
  return platform::UpperCased(arg) == "/R" || arg == "--read-only";
}

// Puts back the colour-select register and the cursor, as every way out of
// the program does.
void RestoreMachineState() {
  platform::Video.colourSelect = SavedColourSelect;
  ui::SetCursorLines(SavedCursorLines);
}

// A target named on the command line that does not exist, or that is
// neither a file nor a disk: the line appears in the shell after the program
// ends; the screen is never taken over.
[[noreturn]] void UnopenableTargetExit(const char* line) {
  platform::WriteConsoleLine(line);
  view::Beep(1);
  RestoreMachineState();
  platform::ExitProgram(1);
}

// A target larger than the sector numbers reach is opened up to the highest
// one; the user is told once, when its main screen first shows.
void TellSectorsBeyondReach() {
  std::string highest = view::NumberText64(sectors::HighestReachableSector);
  highest.erase(0, highest.find_first_not_of(' '));
  view::ShowMessage("Sectors beyond " + highest + " cannot be reached!",
                    config::RoleAttr(config::RoleEvenMain),
                    config::RoleAttr(config::RoleHeadingOdd), 5, 1);
}

// A drive whose logical sectors are larger than 512 bytes (4096, say) is
// shown in sectors of 512 as every other target; the user is told once.
void TellLargeSectors() {
  const int each = sectors::LogicalBlock / sectors::SectorSize;
  view::ShowMessage("Sectors of " + std::to_string(sectors::LogicalBlock) +
                        " bytes: each is shown as " + std::to_string(each) + " sectors of 512",
                    config::RoleAttr(config::RoleEvenMain),
                    config::RoleAttr(config::RoleHeadingOdd), 5, 1);
}

}  // namespace

void InitEditorState(const std::vector<std::string>& allArgs) {
  std::vector<std::string> args;
  bool readOnly = false;
  for (const std::string& arg : allArgs) {
    if (IsReadOnlySwitch(arg))
      readOnly = true;
    else
      args.push_back(arg);
  }
  sectors::StartWithoutTarget(readOnly);
  QuitRequested = false;
  TargetNamed = false;
  ResetSessionUnits();
  recovery::StartWithoutRecoveryFile();

  CommandArgCount = static_cast<int>(args.size());
  CommandTargetAsTyped = args.size() > 0 ? args[0] : "";
  CommandArg1 = platform::UpperCased(CommandTargetAsTyped.substr(0, 255));
  CommandArg2 = args.size() > 1 ? platform::UpperCased(args[1].substr(0, 255)) : "";

  platform::DosGetCurrentDirectory(StartDirectory);
  // A monochrome display starts as /B does: the colour table's attributes
  // would read there as one bright look for every byte.
  config::ApplyColourScheme(!(CommandArg1 == "/B" || CommandArg2 == "/B") && !ui::MonoDisplay);
}

void OpenTarget() {
  ReleaseTargetMapfile();
  sectors::CloseTarget();
  disklayout::ForgetTarget();
  recovery::CloseRecoveryFile();
  if (FromCommandLine && TargetNamed) {
    sectors::OpenResult result = sectors::OpenTargetByName(CommandTargetAsTyped);
    if (result == sectors::OpenResult::NotFound)
      UnopenableTargetExit("Dexlon Error:  File not found.");
    if (result == sectors::OpenResult::NotFileOrDisk)
      UnopenableTargetExit("Dexlon Error:  Not a file or a disk.");
    if (result != sectors::OpenResult::Opened) ReportOpenFailure(result);
  }
  FromCommandLine = false;
  TargetNamed = false;
  if (!sectors::TargetOpen()) AskTarget();
}

void BeginEditing() {
  // Parameters after the second are ignored: three name a target as two do.
  TargetNamed = CommandArgCount >= 2 || (CommandArgCount == 1 && CommandArg1 != "/B");
  OpenTarget();
  view::DrawMainFrame();
  view::ReadCurrentSector();
  view::ResetDumpColours();
  view::DrawSector();
  view::DrawReadKeyBar();
  if (sectors::SectorsBeyondReach) TellSectorsBeyondReach();
  if (sectors::LogicalBlock != sectors::SectorSize) TellLargeSectors();
  // The setting's bad sectors, then the first sector as they say it is.
  LoadTargetMapfile();
  if (sectors::SectorKnownBad(sectors::CurrentSector)) {
    view::ReadCurrentSector();
    view::DrawSector();
  }
}

void Shutdown() {
  // Errors of the closing steps never stop the exit.
  ReleaseTargetMapfile();
  disklayout::ForgetTarget();
  sectors::CloseTarget();
  recovery::CloseRecoveryFile();
  journal::ResetJournal();
  platform::DosChangeDirectory(StartDirectory);
  RestoreMachineState();
  ui::CurrentAttr = SavedTextAttr;
  ui::SetTextWindow(1, 1, 80, 25);
  ui::ClearTextWindow();
  if (ui::MousePresent) ui::MouseDone();
  platform::ExitProgram(0);
}

}  // namespace app

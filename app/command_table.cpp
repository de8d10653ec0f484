#include "app/command_table.h"

#include <iterator>

#include "app/compare_target.h"
#include "app/quit_question.h"
#include "app/start_screen.h"
#include "config/customize_screen.h"
#include "dialogs/bad_sectors_window.h"
#include "dialogs/command_help.h"
#include "dialogs/compare_commands.h"
#include "dialogs/find_sector.h"
#include "dialogs/sector_info.h"
#include "dialogs/seek_commands.h"
#include "dialogs/value_inspector.h"
#include "edit/edit_mode.h"
#include "edit/take_back.h"
#include "print/print_command.h"
#include "recovery/open_recovery.h"
#include "recovery/save_commands.h"
#include "search/encoded_find.h"
#include "search/scan.h"
#include "search/search_dialogs.h"
#include "sectors/sector_source.h"
#include "view/colour_mode.h"
#include "view/current_sector.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace app {
namespace {

// The customization screen always returns to the main screen in colour.
void ConfigureThisCopy() {
  config::CustomizeScreen();
  view::SetColourMode(true);
  view::DrawStatusLine();
}

const CommandBinding CommandTable[] = {
    {0, "Ctrl-Break", [] { InterruptionDialog(0); }},
    {2, "Ctrl-B", dialogs::GoPreviousDifference},
    {3, "Ctrl-C", [] { InterruptionDialog(3); }},
    {6, "Ctrl-F", search::FindEncodedText},
    {9, "Tab", view::GoNextSector},
    {14, "Ctrl-N", dialogs::GoNextDifference},
    {16, "Ctrl-P", print::PrintCommand},
    {18, "Ctrl-R", dialogs::ToggleRecordHighlight},
    {21, "Ctrl-U", edit::TakeBackLastWrite},
    {23, "Ctrl-W", dialogs::SwapComparedSides},
    {26, "Ctrl-Z", ConfigureThisCopy},
    {27, "Esc", [] { InterruptionDialog(27); }},
    {271, "Shift-Tab", view::GoPreviousSector},
    {315, "F1", recovery::OpenOrCloseRecovery},
    {316, "F2", recovery::SaveSector},
    {317, "F3", edit::EnterEditMode},
    {318, "F4", dialogs::SeekSector},
    {319, "F5", NewTarget},
    {320, "F6", search::FindHex},
    {321, "F7", view::ToggleShowAll},
    {322, "F8", search::FindText},
    {323, "F9", [] { InterruptionDialog(323); }},
    {324, "F10", dialogs::ShowCommandHelp},
    {327, "Home", view::GoFirstSector},
    {328, "Up", view::GoPreviousSector},
    {329, "PgUp", view::GoPreviousSector},
    {331, "Left", view::GoPreviousSector},
    {333, "Right", view::GoNextSector},
    {335, "End", view::GoLastSector},
    {336, "Down", view::GoNextSector},
    {337, "PgDn", view::GoNextSector},
    {338, "Ins", [] { view::SetColourMode(true); }},
    {339, "Del", [] { view::SetColourMode(false); }},
    {340, "Shift-F1", dialogs::BadSectorsWindow},
    {341, "Shift-F2", recovery::SaveRange},
    {342, "Shift-F3", dialogs::InspectValues},
    {343, "Shift-F4", dialogs::SeekOffset},
    {344, "Shift-F5", CompareTarget},
    {345, "Shift-F6", dialogs::FindSectorDialog},
    {346, "Shift-F7", view::ToggleHexValues},
    {347, "Shift-F8", search::RepeatSearch},
    {349, "Shift-F10", dialogs::ShowSectorInfo},
    {366, "Alt-F7", view::ToggleInternational},
    {374, "Ctrl-PgDn", dialogs::GoNextDataSector},
    {388, "Ctrl-PgUp", dialogs::GoPreviousDataSector},
};

}  // namespace

Command FindCommand(ui::KeyCode key) {
  for (const CommandBinding& binding : CommandTable)
    if (binding.key == key) return binding.command;
  return nullptr;
}

const CommandBinding* CommandTableBegin() {
  return std::begin(CommandTable);
}
const CommandBinding* CommandTableEnd() {
  return std::end(CommandTable);
}

}  // namespace app

/*
 * Ties key codes to the functions that carry them out, as rows of one constant table, and finds a
 * row by scanning from the top. The command loop passes a key to FindCommand, which goes through
 * FindBinding and hands back just the function to run. Rows are never changed at run time, so
 * pointers to them stay good for the whole run.
 */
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
#include "ui/key_codes.h"
#include "view/colour_mode.h"
#include "view/current_sector.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace app {
namespace {

// The customization screen always returns to the main screen in colour.
void ConfigureThisCopy() {
  // Start-up with /I also calls CustomizeScreen but goes straight on to Shutdown, so the colour
  // mode and the status line are set here, for Ctrl-Z alone.
  config::CustomizeScreen();
  view::SetColourMode(true);
  view::DrawStatusLine();
}

// The first row with a matching key wins, so a second row for the same key would never run.
// Commands take no arguments: one that needs a value, such as the key struck or the colour flag,
// is wrapped in a lambda without captures, which converts to a plain function pointer. A row that
// gives no properties gets NoProperty from the struct.
const CommandBinding CommandTable[] = {
    {ui::KeyCtrlBreak, "Ctrl-Break", [] { InterruptionDialog(ui::KeyCtrlBreak); }},
    {ui::KeyCtrlB, "Ctrl-B", dialogs::GoPreviousDifference},
    {ui::KeyCtrlC, "Ctrl-C", [] { InterruptionDialog(ui::KeyCtrlC); }},
    {ui::KeyCtrlF, "Ctrl-F", search::FindEncodedText, LeavesSector},
    {ui::KeyTab, "Tab", view::GoNextSector, LeavesSector},
    {ui::KeyCtrlN, "Ctrl-N", dialogs::GoNextDifference},
    {ui::KeyCtrlP, "Ctrl-P", print::PrintCommand},
    {ui::KeyCtrlR, "Ctrl-R", dialogs::ToggleRecordHighlight},
    {ui::KeyCtrlU, "Ctrl-U", edit::TakeBackLastWrite},
    {ui::KeyCtrlW, "Ctrl-W", dialogs::SwapComparedSides},
    {ui::KeyCtrlZ, "Ctrl-Z", ConfigureThisCopy},
    {ui::KeyEsc, "Esc", [] { InterruptionDialog(ui::KeyEsc); }},
    {ui::KeyShiftTab, "Shift-Tab", view::GoPreviousSector, LeavesSector},
    {ui::KeyF1, "F1", recovery::OpenOrCloseRecovery},
    {ui::KeyF2, "F2", recovery::SaveSector},
    {ui::KeyF3, "F3", edit::EnterEditMode},
    {ui::KeyF4, "F4", dialogs::SeekSector, LeavesSector},
    {ui::KeyF5, "F5", NewTarget},
    {ui::KeyF6, "F6", search::FindHex, LeavesSector},
    {ui::KeyF7, "F7", view::ToggleShowAll},
    {ui::KeyF8, "F8", search::FindText, LeavesSector},
    {ui::KeyF9, "F9", [] { InterruptionDialog(ui::KeyF9); }},
    {ui::KeyF10, "F10", dialogs::ShowCommandHelp},
    {ui::KeyHome, "Home", view::GoFirstSector, LeavesSector},
    {ui::KeyUp, "Up", view::GoPreviousSector, LeavesSector},
    {ui::KeyPgUp, "PgUp", view::GoPreviousSector, LeavesSector},
    {ui::KeyLeft, "Left", view::GoPreviousSector, LeavesSector},
    {ui::KeyRight, "Right", view::GoNextSector, LeavesSector},
    {ui::KeyEnd, "End", view::GoLastSector, LeavesSector},
    {ui::KeyDown, "Down", view::GoNextSector, LeavesSector},
    {ui::KeyPgDn, "PgDn", view::GoNextSector, LeavesSector},
    {ui::KeyIns, "Ins", [] { view::SetColourMode(true); }},
    {ui::KeyDel, "Del", [] { view::SetColourMode(false); }},
    {ui::KeyShiftF1, "Shift-F1", dialogs::BadSectorsWindow},
    {ui::KeyShiftF2, "Shift-F2", recovery::SaveRange},
    {ui::KeyShiftF3, "Shift-F3", dialogs::InspectValues},
    {ui::KeyShiftF4, "Shift-F4", dialogs::SeekOffset, LeavesSector},
    {ui::KeyShiftF5, "Shift-F5", CompareTarget},
    {ui::KeyShiftF6, "Shift-F6", dialogs::FindSectorDialog},
    {ui::KeyShiftF7, "Shift-F7", view::ToggleHexValues},
    {ui::KeyShiftF8, "Shift-F8", search::RepeatSearch, LeavesSector},
    {ui::KeyShiftF10, "Shift-F10", dialogs::ShowSectorInfo},
    {ui::KeyAltF7, "Alt-F7", view::ToggleInternational},
    {ui::KeyCtrlPgDn, "Ctrl-PgDn", dialogs::GoNextDataSector},
    {ui::KeyCtrlPgUp, "Ctrl-PgUp", dialogs::GoPreviousDataSector},
};

}  // namespace

const CommandBinding* FindBinding(ui::KeyCode key) {
  // The loop variable has to be a reference: its address is returned, and the address of a copy
  // would dangle.
  for (const CommandBinding& binding : CommandTable)
    if (binding.key == key) return &binding;
  return nullptr;
}

Command FindCommand(ui::KeyCode key) {
  // Turns a missing row into a null function, so the caller has one test to make. Key 315 (F1)
  // gives OpenOrCloseRecovery; a key without a row gives nullptr and must not be called.
  const CommandBinding* binding = FindBinding(key);
  return binding ? binding->command : nullptr;
}

const CommandBinding* CommandTableBegin() {
  return std::begin(CommandTable);
}
// One past the last row: a bound for loops, not a row to read.
const CommandBinding* CommandTableEnd() {
  return std::end(CommandTable);
}

}  // namespace app

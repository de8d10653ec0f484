// The program's one reset (app::ResetEveryUnit) puts every unit back to its
// fresh state. Each row changes a unit's state as a run could leave it; a
// unit left off the reset's list then fails here by name. The layering test
// fails when a unit's state has no row here.
#include "app/unit_reset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "config/customize_state.h"
#include "dialogs/help_viewer.h"
#include "disklayout/sector_layout.h"
#include "edit/edit_mode.h"
#include "edit/write_sector.h"
#include "journal/journal_writer.h"
#include "recovery/recovery_state.h"
#include "search/encoded_find.h"
#include "search/search_state.h"
#include "sectors/comparison.h"
#include "sectors/sector_source.h"
#include "tests/support/program_run.h"
#include "ui/line_editor.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "view/difference_marks.h"
#include "view/sector_fields.h"
#include "view/sector_view.h"
#include "view/status_line.h"
#include "view/value_panel.h"

namespace {

// Dirties the program's global state unit by unit, resets it once and checks that each unit is
// fresh again. Units builds the table, mostly through Row, and each entry pairs a function that
// alters one global with one that tells whether it is fresh. Both work on the live global, not on
// a copy, so the same entry can be asked before and after the reset.
struct Unit {
  std::string name;
  std::function<void()> change;
  std::function<bool()> fresh;
};

// Serves a state type whose fresh value is State{} and which can be compared with ==. A unit that
// does not fit needs its two functions written by hand, as two entries in Units are.
template <class State, class Change>
Unit Row(std::string name, State& state, Change change) {
  // The state is captured by reference, so it must outlive the Unit, as the globals do. The change
  // is copied because the parameter ends with this call.
  return {std::move(name), [&state, change] { change(state); },
          [&state] { return state == State{}; }};
}

std::vector<Unit> Units() {
  return {
      Row("app::App", app::App, [](auto& s) { s.QuitRequested = true; }),
      {"config::ConfigBlock", [] { config::ConfigBlock[0] ^= 0xFF; },
       [] { return config::ConfigBlock == config::InitialConfigBlock(); }},
      Row("config::Options", config::Options, [](auto& s) { s.HexValues = !s.HexValues; }),
      Row("config::ColourScheme", config::ColourScheme, [](auto& s) { s.RoleColours[1] = 0x1234; }),
      Row("config::Customize", config::Customize, [](auto& s) { s.ExecutableName = "x"; }),
      Row("dialogs::HelpWindows", dialogs::HelpWindows,
          [](auto& s) { s.HelpLines.push_back("line"); }),
      Row("disklayout::SectorLayout", disklayout::SectorLayout,
          [](auto& s) { s.ReaderProblem = "unreadable"; }),
      Row("edit::WriteState", edit::WriteState, [](auto& s) { s.SectorWritten = true; }),
      Row("edit::EditMode", edit::EditMode, [](auto& s) { s.EditCursor = 7; }),
      Row("journal::Journal", journal::Journal, [](auto& s) { s.NextSequence = 9; }),
      Row("recovery::Recovery", recovery::Recovery, [](auto& s) { s.RecordCounter = 4; }),
      Row("search::Search", search::Search, [](auto& s) { s.SearchPattern = "abc"; }),
      // Its encoding's name is a literal: equal texts, not equal addresses
      // (each translation unit may keep its own "").
      {"search::EncodedSearch", [] { search::EncodedSearch.Ready = true; },
       [] {
         // A copy, so that its Encoding can be replaced below without touching the program's
         // state.
         search::EncodedSearchState state = search::EncodedSearch;
         const search::EncodedSearchState fresh;
         if (std::string(state.Encoding) != fresh.Encoding) return false;
         // The texts are known to be equal here. Taking over the fresh pointer keeps the address
         // from deciding the comparison, which then rests on the other fields.
         state.Encoding = fresh.Encoding;
         return state == fresh;
       }},
      Row("sectors::Comparison", sectors::Comparison, [](auto& s) { s.Swapped = true; }),
      Row("sectors::SectorSource", sectors::SectorSource, [](auto& s) { s.CurrentSector = 9; }),
      Row("ui::LineEditor", ui::LineEditor, [](auto& s) { s.TakesGlyphBytes = true; }),
      Row("ui::MouseInput", ui::MouseInput, [](auto& s) { s.MouseButtons = 1; }),
      Row("ui::TextScreen", ui::TextScreen, [](auto& s) { s.CurrentAttr = 0x1F; }),
      Row("view::SectorFields", view::SectorFields, [](auto& s) { s.StartSectorText = "12"; }),
      Row("view::ValuePanel", view::ValuePanel, [](auto& s) { s.Top = 5; }),
      Row("view::StatusLine", view::StatusLine, [](auto& s) { s.RecoveryIndicatorShown = true; }),
      Row("view::SectorView", view::SectorView, [](auto& s) { s.ShowAllChars = true; }),
      Row("view::DifferenceMarks", view::DifferenceMarks, [](auto& s) { s.compared = true; }),
  };
}

TEST(UnitReset, EveryUnitEqualsItsFreshStateAfterTheReset) {
  // The changes count on a fresh start: a flipped flag such as HexValues, if already flipped,
  // would go back to its fresh value.
  testing_support::ResetProgramState();
  const std::vector<Unit> units = Units();
  for (const Unit& unit : units) {
    unit.change();
    // Without this check, a change that sets a field to the value it already has would let the
    // unit pass even if the reset left it out.
    ASSERT_FALSE(unit.fresh()) << unit.name << ": its row's change changes nothing";
  }
  app::ResetEveryUnit();
  // EXPECT rather than ASSERT, so one run names every unit that was not reset.
  for (const Unit& unit : units)
    EXPECT_TRUE(unit.fresh()) << unit.name << " is not reset by app::ResetEveryUnit";
}

}  // namespace

/*
 * Puts program-wide state back at two depths. ResetSessionUnits clears what an editing session
 * begins without, and ResetEveryUnit runs the other units' resets and finishes with that same
 * call. Neither keeps state of its own: each unit knows how to clear itself.
 */
#include "app/unit_reset.h"

#include "app/app_state.h"
#include "app/target_mapfile.h"
#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "config/customize_state.h"
#include "dialogs/bad_sectors_window.h"
#include "dialogs/help_viewer.h"
#include "disklayout/sector_layout.h"
#include "edit/edit_mode.h"
#include "edit/write_sector.h"
#include "journal/journal_writer.h"
#include "recovery/recovery_state.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "view/sector_fields.h"
#include "view/sector_view.h"
#include "view/status_line.h"
#include "view/value_panel.h"
#include "view/work_reads.h"

namespace app {

void ResetSessionUnits() {
  view::ResetSectorView();
  view::ResetValuePanel();
  // No pattern, no sector text, no record length yet.
  search::InitSearch();
  view::ResetSectorFields();
}

void ResetEveryUnit() {
  disklayout::ResetSectorLayout();
  sectors::ResetSectors();
  ui::ResetToolkit();  // the line editor and the mouse with it
  config::ResetConfig();
  config::ResetColourScheme();
  config::ResetCustomize();
  view::ResetStatusLine();
  view::ResetWorkReads();
  dialogs::ResetBadSectorsWindow();
  ResetTargetMapfile();
  edit::ResetWriteSector();
  edit::ResetEditMode();
  journal::ResetJournal();
  recovery::ResetRecovery();
  dialogs::ResetHelpWindows();
  ResetAppState();
  // Shared with InitEditorState, so a reset added to the session list reaches the full reset too
  // and needs no second entry here.
  ResetSessionUnits();
}

}  // namespace app

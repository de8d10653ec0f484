#include "view/colour_mode.h"

#include "config/colour_scheme.h"
#include "ui/screen.h"
#include "view/key_bars.h"
#include "view/main_frame.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace view {

void SetColourMode(bool on) {
  // A monochrome display (NO_COLOR, a terminal without colours) reads the
  // colour table's attributes as the monochrome adapter did: nearly all
  // bright, so even and odd bytes, changed and found ones would look alike.
  // It keeps the monochrome table, whose looks it shows.
  config::ApplyColourScheme(on && !ui::MonoDisplay);
  DrawMainFrame();
  DrawReadKeyBar();
  ResetDumpColours();
  DrawSector();
  DrawStatusLine();
}

}  // namespace view

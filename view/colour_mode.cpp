#include "view/colour_mode.h"

#include "config/colour_scheme.h"
#include "view/key_bars.h"
#include "view/main_frame.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace view {

void SetColourMode(bool on) {
  config::ApplyColourScheme(on);
  DrawMainFrame();
  DrawReadKeyBar();
  ResetDumpColours();
  DrawSector();
  DrawStatusLine();
}

}  // namespace view

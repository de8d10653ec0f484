/*
 * Keeps the working attribute of each role together with the escape text that switches to it.
 * ApplyColourScheme fills the words from a table in the configuration block and then derives the
 * escapes, in that order, since the escapes are built from the words.
 */
#include "config/colour_scheme.h"

#include "config/config_block.h"
#include "platform/video.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace config {

ColourSchemeState ColourScheme;

uint8_t RoleAttr(int role) {
  return static_cast<uint8_t>(RoleColours[role] & 0xFF);
}

const std::string& RoleEscape(int role) {
  return ColourScheme.RoleEscapes[role];
}

void RebuildRoleEscapes() {
  for (int role = 1; role <= ColourRoleCount; ++role)
    ColourScheme.RoleEscapes[role] = {static_cast<char>(ui::AttrEscapeByte),
                                      static_cast<char>(RoleAttr(role))};
  // The toolkit's "Editing Keys" help knows no roles: it is handed its two.
  ui::SetHelpAttrs(RoleAttr(RoleHelpNormal), RoleAttr(RoleHelpBright));
}

void ApplyColourScheme(bool colourMode) {
  for (int role = 1; role <= ColourRoleCount; ++role)
    RoleColours[role] = colourMode ? SavedColourAttr(role) : DefaultMonoAttr(role);
  RebuildRoleEscapes();
  // In monochrome mode the colour-select register keeps its earlier value.
  if (colourMode) platform::Video.colourSelect = RoleAttr(RoleBorder);
}

void ResetColourScheme() {
  ColourScheme = {};
}

}  // namespace config

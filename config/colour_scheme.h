// The eleven colour roles and the colours in use: which attribute each role
// has now, and the RoleEscapes that texts splice in to switch to a role.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace config {

// The customizable colours, numbered as the configuration block stores them.
enum ColourRole : int {
  RoleFilename = 1,      // Filename Display
  RoleSectorDialog = 2,  // Sector # / Dialog Boxes
  RoleHeadingOdd = 3,    // Heading / Odd Bytes
  RoleEvenMain = 4,      // Even Bytes / Main Window
  RoleWait = 5,          // Mode "Wait" Message
  RoleChanged = 6,       // Bytes Changed in Edit mode
  RoleBorder = 7,        // Border Color (CGA): a colour-select value, not an attribute
  RoleFound = 8,         // Bytes Found by Search
  RoleHelpNormal = 9,    // Help Windows Border/Normal
  RoleHelpBright = 10,   // Help Windows Bright Text
  RoleEditCursor = 11,   // Cursor in Edit mode
};
constexpr int ColourRoleCount = 11;

// Words per role (index 1 to 11; index 0 unused); the low byte is the
// attribute. The customization screen changes them while it runs.
struct ColourSchemeState {
  std::array<uint16_t, ColourRoleCount + 1> RoleColours{};
  std::array<std::string, ColourRoleCount + 1> RoleEscapes;  // as RoleEscape(role) returns them
  bool operator==(const ColourSchemeState&) const = default;
};

extern ColourSchemeState ColourScheme;

inline std::array<uint16_t, ColourRoleCount + 1>& RoleColours = ColourScheme.RoleColours;

// The attribute of a role now.
uint8_t RoleAttr(int role);

// 0xFF followed by the role's attribute, as rebuilt by ApplyColourScheme.
const std::string& RoleEscape(int role);

// Fills RoleColours from the saved colour table (colourMode) or the factory
// monochrome table, rebuilds the RoleEscapes, and in colour mode sets the
// border (the colour-select register) to role 7. Draws nothing.
void ApplyColourScheme(bool colourMode);

// Rebuilds the RoleEscapes from RoleColours as they are now (after the
// customization screen changed the words directly).
void RebuildRoleEscapes();

// All roles 0, no escapes (tests).
void ResetColourScheme();

}  // namespace config

/*
 * Builds the list of read mode keys from one table and shows it in the help viewer.
 * CommandHelpLines turns each entry into one line with colour escapes; ShowCommandHelp puts the
 * lines into HelpLines, adds the closing empty one and hands the list to HelpViewer. The table is
 * text only, so a change here binds no key.
 */
#include "dialogs/command_help.h"

#include "config/colour_scheme.h"
#include "dialogs/help_viewer.h"

namespace dialogs {
namespace {

// A heading has its group name between two rules; a key line has no rules.
struct HelpEntry {
  // The two kinds of entry are told apart by this field alone, so a heading needs at least 1 here.
  int rulesBefore;   // 0 for a key line
  const char* text;  // the group name, or the key name right-aligned in 8
  const char* description;
  int rulesAfter;
};

// Each heading comes to 62 cells, counting both rules, the name and a blank on either side of it:
// Navigation is 23 + 1 + 10 + 1 + 27. A renamed group needs its rules counted again to keep the
// headings equally wide.
const HelpEntry CommandHelp[] = {
    {23, "Navigation", "", 27},
    {0, "    PgUp", ": Read the PREVIOUS sector", 0},
    {0, "    PgDn", ": Read the NEXT sector", 0},
    {0, "    Home", ": Go to the FIRST sector", 0},
    {0, "     End", ": Go to the LAST sector", 0},
    {0, "      F4", ": SEEK a sector", 0},
    {0, "Shift-F4", ": SEEK to absolute byte offset (w/highlight)", 0},
    {0, "   ^PgDn", ": Go to the NEXT sector with data", 0},
    {0, "   ^PgUp", ": Go to the PREVIOUS sector with data", 0},
    {0, "Shift-F6", ": Find a sector not all one byte (00, FF...)", 0},
    {0, "Shift-F10", ": What is this SECTOR: partition, file system, file", 0},
    {0, "      F3", ": Enter the EDIT or ZAP mode", 0},
    {0, "      F5", ": Select another FILE or DISK to zap", 0},
    {0, "Shift-F5", ": COMPARE with a file or disk (again: close, map)", 0},
    {0, "  Ctrl-N", ": Go to the NEXT sector that differs", 0},
    {0, "  Ctrl-B", ": Go to the PREVIOUS sector that differs", 0},
    {0, "  Ctrl-W", ": Show the other side of the comparison", 0},
    {18, "Recovery File Functions", "", 19},
    {0, "      F1", ": Open/Close Recovery File", 0},
    {0, "      F2", ": Write Sector to the Recovery file", 0},
    {0, "Shift-F2", ": Save a RANGE of sectors to the Recovery File", 0},
    {0, "Shift-F1", ": BAD SECTORS: list, next, retry, save/load a map", 0},
    {14, "Search (and Replace) Functions", "", 16},
    {0, "      F6", ": Search for HEX byte sequence", 0},
    {0, "      F8", ": Search for TEXT with optional replace", 0},
    {0, "Shift-F8", ": Repeat last search from the current sector", 0},
    {0, "  Ctrl-F", ": Search for UTF-8 & UTF-16 TEXT, across sectors too", 0},
    {14, "Change Display Characteristics", "", 16},
    {0, "      F7", ": Toggle non-ASCII character display on/off", 0},
    {0, "Shift-F7", ": Toggle numeric values between Hex & ASCII", 0},
    {0, "  Alt-F7", ": Toggle International Character Set display", 0},
    {0, "Shift-F3", ": Show the VALUES of the bytes (numbers, dates, GUID)", 0},
    {18, "Miscellaneous Functions", "", 19},
    {0, "  Ctrl-P", ": Print individual sector or entire file/disk", 0},
    {0, "  Ctrl-R", ": Record Highlight toggle", 0},
    {0, "  Ctrl-U", ": Take back the last WRITE of this run", 0},
    {0, "     F10", ": Help (this window)", 0},
    {22, "Configuration", "", 25},
    {0, "  Ctrl-Z", ": Configure this copy of Dexlon", 0},
    {0, "     Ins", ": Turn Color Mode ON", 0},
    {0, "     Del", ": Turn Color Mode OFF (monochrome)", 0},
    {24, "Exit Keys", "", 27},
    {0, "      F9", ": QUIT Dexlon (also Esc, Ctrl-Break, Ctrl-C)", 0},
};

std::string Rule(int count) {
  // In code page 437 this character is a horizontal line. The count must not be negative, as the
  // cast would turn it into an enormous length.
  return std::string(static_cast<size_t>(count), '\xC4');
}

}  // namespace

std::vector<std::string> CommandHelpLines() {
  using config::RoleEscape;
  const std::string& normal = RoleEscape(config::RoleHelpNormal);
  const std::string& bright = RoleEscape(config::RoleHelpBright);
  std::vector<std::string> lines;
  for (const HelpEntry& entry : CommandHelp) {
    // A heading sets all its colours itself, rules normal and name bright. A key line begins
    // without an escape, so its key name relies on the bright attribute ShowCommandHelp passes to
    // the viewer, and only the description switches to normal.
    if (entry.rulesBefore > 0)
      lines.push_back(normal + Rule(entry.rulesBefore) + " " + bright + entry.text + normal + " " +
                      Rule(entry.rulesAfter));
    else
      lines.push_back(entry.text + normal + entry.description);
  }
  return lines;
}

void ShowCommandHelp() {
  // Replaces the whole list, so no line of a help text shown earlier remains.
  HelpLines = CommandHelpLines();
  HelpLines.emplace_back();  // the end of the list
  HelpViewer(4, 10, config::RoleAttr(config::RoleHelpBright),
             config::RoleEscape(config::RoleHelpNormal) + "Read Mode Command Keys", HelpLines);
}

}  // namespace dialogs

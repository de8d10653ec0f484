/*
 * Joins a table of labels into one marked string and writes it on row 25, the caller's mode
 * choosing the table.
 */
#include "view/key_bars.h"

#include <string>
#include <utility>
#include <vector>

#include "config/colour_scheme.h"
#include "ui/screen.h"

namespace view {
namespace {

// Pairs of (key, description): keys in role 1, descriptions in role 2.
using KeyBar = std::vector<std::pair<std::string, std::string>>;

const KeyBar ReadKeys = {
    {" F1", ":Save "}, {"F2", ":Write "},    {"F3", ":Edit "},
    {"F4", ":Seek "},  {"F5", ":New"},       {" F6", ":\x10Hex "},
    {"F7", ":ASCII "}, {"F8", ":\x10Text "}, {"F10", ":Help "},
};

// Its visible text is 76 characters long, as the read bar's is, so either one overwrites the other
// from column 3 to 78.
const KeyBar EditKeys = {
    {" Tab", ":Hex "},
    {"\x1D", " ASCII  "},
    {"F3", ":Return to Read mode  "},
    {"F4", ":Write sector to disk  "},
    {"F10", ":Help "},
};

void DrawKeyBar(const KeyBar& bar) {
  using namespace config;
  std::string text;
  for (const auto& [key, description] : bar) {
    // The first key needs no escape, since WriteMarked already starts in this role's attribute.
    if (!text.empty()) text += RoleEscape(RoleFilename);
    text += key + RoleEscape(RoleSectorDialog) + description;
  }
  ui::WriteMarked(25, 3, RoleAttr(RoleFilename), text);
}

}  // namespace

void DrawReadKeyBar() {
  DrawKeyBar(ReadKeys);
}

void DrawEditKeyBar() {
  DrawKeyBar(EditKeys);
}

}  // namespace view

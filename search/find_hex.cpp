// F6: the hex dialog.
#include "config/colour_scheme.h"
#include "search/hex_pattern.h"
#include "search/scan.h"
#include "search/search_dialogs.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/windows.h"
#include "view/feedback.h"
#include "view/number_field.h"
#include "view/number_text.h"
#include "view/sector_fields.h"

namespace search {
namespace {

void FoldToUpper(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Edits PatternText until it reads as bytes; false when the dialog ends
// instead (Esc, an empty text, only blanks). A text that is not pairs of
// hex digits clicks and stays in the field to be mended: nothing is ever
// searched that the user did not write.
bool AskHexPattern(std::string& bytes) {
  const uint8_t fieldAttr = config::RoleAttr(config::RoleFilename);
  for (;;) {
    ui::KeyCode key = 0;
    ui::InputField(14, 12, 55, fieldAttr, PatternText, key);
    if (key == ui::KeyEsc || PatternText.empty()) return false;
    FoldToUpper(PatternText);
    ui::WriteAt(14, 12, fieldAttr, PatternText);
    switch (ReadHexPattern(PatternText, bytes)) {
      case HexPatternRead::Bytes:
        return true;
      case HexPatternRead::NoPairs:
        return false;
      case HexPatternRead::Malformed:
        view::Click();
        break;
    }
  }
}

}  // namespace

int64_t StartSector() {
  if (view::StartSectorText.empty()) return 0;
  return view::TypedSector(view::StartSectorText);
}

void FindHex() {
  using namespace config;
  SearchOrigin = sectors::CurrentSector;
  ui::OpenWindow(9, 10, 9, 60, RoleAttr(RoleSectorDialog), 3, "Find Hex Sequence",
                 RoleAttr(RoleFilename), true, true);
  ui::WriteAt(11, 12, RoleAttr(RoleSectorDialog),
              "Enter the sequence of hexadecimal values you wish to");
  ui::WriteAt(12, 12, RoleAttr(RoleSectorDialog),
              "find.  Each must be 2 characters long (0A 1F 3B, etc.):");
  if (LastSearchKind != SearchKind::Hex) PatternText.clear();
  std::string bytes;
  if (!AskHexPattern(bytes)) {
    ui::CloseWindow();
    ui::SetCursorShape(0);
    return;
  }
  // A hex pattern is never replaced, even by a repeat after an Esc below;
  // ReplaceText and GlobalReplace stay for the next text search.
  SearchPattern = bytes;
  PatternFromText = false;
  ReplaceWanted = false;
  ui::WriteAt(16, 12, RoleAttr(RoleSectorDialog), "Start at sector:");
  ui::KeyCode key = 0;
  view::InputNumberField(16, 32, view::SectorFieldLength(5), RoleAttr(RoleFilename),
                         view::StartSectorText, key);
  ui::SetCursorShape(0);
  if (key == ui::KeyEsc) {
    ui::CloseWindow();  // the new pattern stays for Shift-F8
    return;
  }
  const int64_t start = StartSector();
  LastSearchKind = SearchKind::Hex;
  ui::CloseWindow();
  ScanSectors(start);
  ReportSearchEnd();
}

}  // namespace search

// F8: the text dialog with its replacement and its two questions.
#include "config/colour_scheme.h"
#include "edit/write_sector.h"
#include "search/scan.h"
#include "search/search_dialogs.h"
#include "search/search_questions.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/windows.h"
#include "view/number_field.h"
#include "view/sector_fields.h"

namespace search {
namespace {

uint8_t Attr(int role) {
  return config::RoleAttr(role);
}

void ShowField(int row, const char* label, const std::string& value) {
  ui::WriteAt(row, 12, Attr(config::RoleSectorDialog), label);
  ui::WriteAt(row, 32, Attr(config::RoleFilename), value);
}

ui::KeyCode EditField(int row, int length, std::string& text) {
  ui::KeyCode key = 0;
  ui::InputFieldOfBytes(row, 32, length, Attr(config::RoleFilename), text, key);
  return key;
}

// The replacement, asked again until it is empty or exactly as long as the
// find text; false on Esc.
bool AskReplacement() {
  for (;;) {
    if (EditField(13, 30, ReplaceText) == ui::KeyEsc) return false;
    if (ReplaceText.empty() || ReplaceText.size() == SearchPattern.size()) return true;
    ShowReplaceLengthError();
  }
}

}  // namespace

void FindText() {
  using namespace config;
  SearchOrigin = sectors::CurrentSector;
  const std::string patternBefore = SearchPattern;
  const std::string replacementBefore = ReplaceText;
  // Left with Esc: a pattern or replacement changed here was never
  // confirmed, so a repeat must not replace with it.
  auto leave = [&] {
    if (SearchPattern != patternBefore || ReplaceText != replacementBefore) ReplaceWanted = false;
    ui::CloseWindow();
    ui::SetCursorShape(0);
  };
  ui::OpenWindow(10, 10, 6, 60, RoleAttr(RoleSectorDialog), 3, "Find Text String",
                 RoleAttr(RoleFilename), true, true);
  if (LastSearchKind != SearchKind::Text) SearchPattern.clear();
  ShowField(12, "Enter text to find: ", SearchPattern);
  ShowField(13, "Enter replace text: ", ReplaceText);
  ShowField(14, "Start at sector:    ", view::StartSectorText);

  ui::KeyCode key = EditField(12, 30, SearchPattern);
  PatternText = SearchPattern;
  PatternFromText = true;
  if (SearchPattern.empty() || key == ui::KeyEsc) return leave();
  if (!AskReplacement()) return leave();
  ReplaceWanted = !ReplaceText.empty();
  // A target opened read-only is told so before a replacement begins.
  if (ReplaceWanted && edit::RefuseReadOnlyTarget()) {
    ReplaceWanted = false;
    return leave();
  }
  ui::KeyCode startKey = 0;
  view::InputNumberField(14, 32, view::SectorFieldLength(5), Attr(config::RoleFilename),
                         view::StartSectorText, startKey);
  if (startKey == ui::KeyEsc) return leave();
  const int64_t start = StartSector();
  LastSearchKind = SearchKind::Text;

  AskIgnoreCase();
  if (ReplaceWanted) {
    AskGlobal();
    ui::CloseWindow();
  }
  ui::CloseWindow();  // the case question
  ui::CloseWindow();  // the dialog
  ScanSectors(start);
  ReportSearchEnd();
  ui::SetCursorShape(0);
}

}  // namespace search

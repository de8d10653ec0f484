/*
 * Looks in one direction for the nearest sector that is not filled with a single byte value, and
 * moves the view there. The data commands and the dialog share one function: the former pass fill
 * byte 0, the latter a typed byte and a direction taken from the key that ended the input. The
 * scan's outcome then decides whether the view moves, to the sector found or to where a key
 * stopped it, or stays with a message.
 */
#include "dialogs/find_sector.h"

#include <cctype>
#include <string>

#include "config/colour_scheme.h"
#include "dialogs/walk_progress.h"
#include "sectors/fill_scan.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/number_text.h"
#include "view/sector_fields.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace dialogs {
namespace {

using config::RoleAttr;
using sectors::FillScanResult;
using sectors::ScanDirection;

std::string WantedText(uint8_t fill) {
  return fill == 0 ? "data" : "a sector not all " + view::HexText8(fill);
}

void MoveTo(int64_t sector) {
  view::ReadSectorAt(sector);
  view::DrawSector();
}

std::string PassedText(const FillScanResult& result) {
  std::string text = SectorCountText(result.skipped) + " skipped";
  if (result.unreadable > 0) text += ", " + std::to_string(result.unreadable) + " unreadable";
  return text;
}

void FindAndGo(ScanDirection direction, uint8_t fill) {
  // A target can be open and still have no sector, which a last sector below zero tells.
  if (!sectors::TargetOpen() || sectors::LastSector < 0) {
    view::Click();
    return;
  }
  const int64_t origin = sectors::CurrentSector;
  WalkProgress progress = StartWalkProgress(WantedText(fill), origin);
  const FillScanResult result = sectors::FindSectorNotAllFill(
      origin, direction, fill,
      [&progress](int64_t reached) { return ShowWalkProgress(progress, reached); });
  EndWalkProgress(progress);
  const bool forward = direction == ScanDirection::Forward;
  switch (result.outcome) {
    case FillScanResult::Outcome::Found:
      MoveTo(result.sector);
      // A step to the very next sector gets no note; one appears when sectors were skipped or
      // could not be read.
      if (result.skipped > 0 || result.unreadable > 0) WalkNote(PassedText(result));
      break;
    case FillScanResult::Outcome::Stopped:
      // The sectors looked at are known to be empty: the next walk starts
      // where this one stopped.
      MoveTo(result.sector);
      WalkNote("Stopped: " + PassedText(result));
      break;
    case FillScanResult::Outcome::NoneFound:
      view::DrawStatusLine();  // back from the walk's progress to the sector shown
      WalkMessage("No " + WantedText(fill) + (forward ? " after" : " before") + " sector " +
                  SectorNumberText(origin));
      break;
  }
}

// The fill byte typed: one or two hex digits.
bool ParseFillByte(const std::string& text, uint8_t& fill) {
  if (text.empty() || text.size() > 2) return false;
  unsigned value = 0;
  for (char c : text) {
    // The character tests need a value from 0 to 255; a plain char may be negative, which they do
    // not allow.
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isxdigit(u)) return false;
    // Each digit moves the value up one hex place: "1f" gives 1, then 1 * 16 + 15 = 31. With two
    // digits at most it cannot pass 255.
    value =
        value * 16 + static_cast<unsigned>(std::isdigit(u) ? u - '0' : std::toupper(u) - 'A' + 10);
  }
  fill = static_cast<uint8_t>(value);
  return true;
}

}  // namespace

void GoNextDataSector() {
  FindAndGo(ScanDirection::Forward, 0);
}

void GoPreviousDataSector() {
  FindAndGo(ScanDirection::Backward, 0);
}

void FindSectorDialog() {
  using namespace config;
  ui::OpenWindow(10, 18, 5, 44, RoleAttr(RoleSectorDialog), 3, "Find a sector",
                 RoleAttr(RoleFilename), true, true);
  ui::WriteAt(12, 20, RoleAttr(RoleSectorDialog), "Not all one byte (hex, 00 = data):");
  ui::WriteAt(13, 20, RoleAttr(RoleSectorDialog), "Enter: the next one    F2: the previous");
  ui::KeyCode key = 0;
  ui::InputField(12, 56, 2, RoleAttr(RoleFilename), view::FillByteText, key);
  // Closed before the text is checked, so that neither the message nor the walk is drawn over the
  // dialog.
  ui::CloseWindow();
  if (key == ui::KeyEsc) return;
  uint8_t fill = 0;
  if (!ParseFillByte(view::FillByteText, fill)) {
    view::ShowMessage("A fill byte is one or two hex digits: 00 to FF", RoleAttr(RoleEvenMain),
                      RoleAttr(RoleHeadingOdd), 3, 1);
    return;
  }
  // F2 alone turns the search round; another key that ends the input, Esc apart, goes forward.
  FindAndGo(key == ui::KeyF2 ? ScanDirection::Backward : ScanDirection::Forward, fill);
}

}  // namespace dialogs

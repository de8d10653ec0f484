#include "dialogs/find_sector.h"

#include <cctype>
#include <string>

#include "config/colour_scheme.h"
#include "dialogs/seek_state.h"
#include "platform/clock.h"
#include "platform/progress.h"
#include "sectors/fill_scan.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/number_text.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace dialogs {
namespace {

using config::RoleAttr;
using sectors::FillScanResult;
using sectors::ScanDirection;

// A walk that is over this soon never shows its window (a sparse file's
// holes are passed in microseconds); a longer one shows it from then on.
constexpr uint32_t WindowDelayMs = 150;
// The status row counts the sectors about 30 times a second.
constexpr uint32_t StatusIntervalMs = 33;

std::string SectorText(int64_t sector) {
  std::string text = view::NumberText64(sector);
  return text.substr(text.find_first_not_of(' '));
}

std::string CountText(int64_t count) {
  return std::to_string(count) + (count == 1 ? " sector" : " sectors");
}

std::string WantedText(uint8_t fill) {
  return fill == 0 ? "data" : "a sector not all " + view::HexText8(fill);
}

void Note(const std::string& text) {
  view::ShowNotice(text, 2);
}

// What the walk shows while it reads: the window after a moment, with the
// speed of the reads, and the status row counting the sectors.
struct WalkDisplay {
  uint8_t fill = 0;
  int64_t origin = 0;
  uint32_t startMs = 0;
  uint32_t lastStatusMs = 0;
  bool windowOpen = false;
};

void ShowSpeed(const WalkDisplay& display, int64_t reached, uint32_t now) {
  const uint32_t elapsed = now - display.startMs;
  if (elapsed == 0) return;
  const int64_t sectors =
      reached > display.origin ? reached - display.origin : display.origin - reached;
  const int64_t megabytes = sectors * sectors::SectorSize / elapsed / 1000;  // bytes a ms / 1000
  ui::WriteAt(11, 27, RoleAttr(config::RoleSectorDialog),
              (std::to_string(megabytes) + " MB/s").append(12, ' ').substr(0, 12));
}

bool ShowProgress(WalkDisplay& display, int64_t reached) {
  const uint32_t now = platform::MillisecondsNow();
  if (!display.windowOpen && now - display.startMs >= WindowDelayMs) {
    ui::OpenWindow(9, 24, 3, 32, RoleAttr(config::RoleSectorDialog), 1, "", 0, true, false);
    ui::WriteAt(10, 26, RoleAttr(config::RoleSectorDialog),
                "Looking for " + WantedText(display.fill));
    display.windowOpen = true;
  }
  if (now - display.lastStatusMs >= StatusIntervalMs) {
    sectors::CurrentSector = reached;
    view::DrawStatusLine();
    if (display.windowOpen) ShowSpeed(display, reached, now);
    display.lastStatusMs = now;
  }
  platform::PresentIfDue();
  // Only a walk long enough to show its window looks at the keyboard: keys
  // typed ahead (Ctrl-PgDn held down) are commands, not a stop. The key
  // that stops the walk is taken: it does nothing else.
  return !display.windowOpen || !ui::TakeStopKey();
}

void MoveTo(int64_t sector) {
  sectors::CurrentSector = sector;
  view::ReadCurrentSector();
  view::DrawSector();
}

std::string PassedText(const FillScanResult& result) {
  std::string text = CountText(result.skipped) + " skipped";
  if (result.unreadable > 0) text += ", " + std::to_string(result.unreadable) + " unreadable";
  return text;
}

void FindAndGo(ScanDirection direction, uint8_t fill) {
  if (!sectors::TargetOpen() || sectors::LastSector < 0) {
    view::Click();
    return;
  }
  const int64_t origin = sectors::CurrentSector;
  WalkDisplay display;
  display.fill = fill;
  display.origin = origin;
  display.startMs = display.lastStatusMs = platform::MillisecondsNow();
  const FillScanResult result = sectors::FindSectorNotAllFill(
      origin, direction, fill,
      [&display](int64_t reached) { return ShowProgress(display, reached); });
  if (display.windowOpen) ui::CloseWindow();
  const bool forward = direction == ScanDirection::Forward;
  switch (result.outcome) {
    case FillScanResult::Outcome::Found:
      MoveTo(result.sector);
      if (result.skipped > 0 || result.unreadable > 0) Note(PassedText(result));
      break;
    case FillScanResult::Outcome::Stopped:
      // The sectors looked at are known to be empty: the next walk starts
      // where this one stopped.
      MoveTo(result.sector);
      Note("Stopped: " + PassedText(result));
      break;
    case FillScanResult::Outcome::NoneFound:
      sectors::CurrentSector = origin;
      view::DrawStatusLine();
      view::ShowMessage("No " + WantedText(fill) + (forward ? " after" : " before") + " sector " +
                            SectorText(origin),
                        RoleAttr(config::RoleEvenMain), RoleAttr(config::RoleHeadingOdd), 2, 1);
      break;
  }
}

// The fill byte typed: one or two hex digits.
bool ParseFillByte(const std::string& text, uint8_t& fill) {
  if (text.empty() || text.size() > 2) return false;
  unsigned value = 0;
  for (char c : text) {
    const int digit =
        std::isxdigit(static_cast<unsigned char>(c))
            ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10)
            : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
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
  ui::InputField(12, 56, 2, RoleAttr(RoleFilename), FillByteText, key);
  ui::CloseWindow();
  if (key == ui::KeyEsc) return;
  uint8_t fill = 0;
  if (!ParseFillByte(FillByteText, fill)) {
    view::ShowMessage("A fill byte is one or two hex digits: 00 to FF", RoleAttr(RoleEvenMain),
                      RoleAttr(RoleHeadingOdd), 3, 1);
    return;
  }
  FindAndGo(key == ui::KeyF2 ? ScanDirection::Backward : ScanDirection::Forward, fill);
}

}  // namespace dialogs

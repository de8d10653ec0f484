#include "dialogs/walk_progress.h"

#include <algorithm>

#include "config/colour_scheme.h"
#include "platform/clock.h"
#include "platform/progress.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/feedback.h"
#include "view/number_text.h"
#include "view/status_line.h"

namespace dialogs {
namespace {

using config::RoleAttr;

// A walk that is over this soon never shows its window; a longer one shows
// it from then on.
constexpr uint32_t WindowDelayMs = 150;
// The status row counts the sectors about 30 times a second.
constexpr uint32_t StatusIntervalMs = 33;

void ShowSpeed(const WalkProgress& progress, int64_t reached, uint32_t now) {
  const uint32_t elapsed = now - progress.startMs;
  if (elapsed == 0) return;
  const int64_t sectors =
      reached > progress.origin ? reached - progress.origin : progress.origin - reached;
  const int64_t megabytes = sectors * sectors::SectorSize / elapsed / 1000;  // bytes a ms / 1000
  ui::WriteAt(11, 27, RoleAttr(config::RoleSectorDialog),
              (std::to_string(megabytes) + " MB/s").append(12, ' ').substr(0, 12));
}

}  // namespace

WalkProgress StartWalkProgress(const std::string& lookingFor, int64_t origin) {
  WalkProgress progress;
  progress.lookingFor = lookingFor;
  progress.origin = origin;
  progress.startMs = progress.lastStatusMs = platform::MillisecondsNow();
  return progress;
}

bool ShowWalkProgress(WalkProgress& progress, int64_t reached) {
  const uint32_t now = platform::MillisecondsNow();
  if (!progress.windowOpen && now - progress.startMs >= WindowDelayMs) {
    const std::string text = "Looking for " + progress.lookingFor;
    const int width = std::max<int>(32, static_cast<int>(text.size()) + 4);
    ui::OpenWindow(9, 40 - width / 2, 3, width, RoleAttr(config::RoleSectorDialog), 1, "", 0, true,
                   false);
    ui::WriteAt(10, 42 - width / 2, RoleAttr(config::RoleSectorDialog), text);
    progress.windowOpen = true;
  }
  if (now - progress.lastStatusMs >= StatusIntervalMs) {
    view::DrawStatusLineAt(reached);
    if (progress.windowOpen) ShowSpeed(progress, reached, now);
    progress.lastStatusMs = now;
  }
  platform::PresentIfDue();
  // Only a walk long enough to show its window looks at the keyboard: keys
  // typed ahead (Ctrl-PgDn held down) are commands, not a stop.
  return !progress.windowOpen || !ui::TakeStopKey();
}

void EndWalkProgress(WalkProgress& progress) {
  if (progress.windowOpen) ui::CloseWindow();
  progress.windowOpen = false;
}

std::string SectorNumberText(int64_t sector) {
  std::string text = view::NumberText64(sector);
  return text.substr(text.find_first_not_of(' '));
}

std::string SectorCountText(int64_t count) {
  return std::to_string(count) + (count == 1 ? " sector" : " sectors");
}

void WalkNote(const std::string& text) {
  view::ShowNotice(text, 2);
}

void WalkMessage(const std::string& text) {
  view::ShowMessage(text, RoleAttr(config::RoleEvenMain), RoleAttr(config::RoleHeadingOdd), 2, 1);
}

}  // namespace dialogs

#include "view/feedback.h"

#include <algorithm>

#include "config/colour_scheme.h"
#include "platform/clock.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace view {
namespace {

// The widest text whose box and shadow stay on the 80-column screen.
constexpr size_t MaxMessageLength = 72;

}  // namespace

void Beep(int count) {
  for (int i = 0; i < count; ++i) platform::Sound(975, 190);
}

void Click() {
  platform::Sound(1000, 10);
}

namespace {

// The box of a message `n` wide, open until the caller closes it.
void OpenMessageBox(int n, int height, uint8_t boxAttr) {
  ui::OpenWindow(10, 38 - n / 2, height, n + 4, boxAttr, 3, "", 0, true, true);
}

}  // namespace

void ShowNotice(const std::string& text, int seconds) {
  const std::string shown = text.substr(0, MaxMessageLength);
  const int n = static_cast<int>(shown.size());
  OpenMessageBox(n, 4, config::RoleAttr(config::RoleSectorDialog));
  ui::WriteAt(12, 40 - n / 2, config::RoleAttr(config::RoleFilename), shown);
  uint16_t lines = 0;
  ui::GetCursorLines(lines);
  const bool wasHidden = (lines & 0x2000) != 0;
  ui::SetCursorShape(0);
  ui::PauseUntilKey(seconds);
  ui::SetCursorShape(wasHidden ? 0 : 1);
  ui::CloseWindow();
}

void ShowMessage(const std::string& text, uint8_t boxAttr, uint8_t textAttr, int seconds,
                 int beeps) {
  // A text too long for one line is broken at its last blank that fits, so
  // a cause at the end of a message is never cut off.
  std::string first = text, second;
  if (text.size() > MaxMessageLength) {
    size_t blank = text.rfind(' ', MaxMessageLength);
    if (blank == std::string::npos || blank == 0) blank = MaxMessageLength;
    first = text.substr(0, blank);
    second = text.substr(blank + (text[blank] == ' ' ? 1 : 0), MaxMessageLength);
  }
  int n = static_cast<int>(std::max(first.size(), second.size()));
  const bool twoLines = !second.empty();
  OpenMessageBox(n, twoLines ? 5 : 4, boxAttr);
  if (beeps > 0) Beep(beeps);
  ui::WriteAt(12, 40 - n / 2, textAttr, first);
  if (twoLines) ui::WriteAt(13, 40 - n / 2, textAttr, second);
  // The cursor comes back as it was: hidden on the main screen, shown in a
  // dialog that is editing a field.
  uint16_t lines = 0;
  ui::GetCursorLines(lines);
  bool wasHidden = (lines & 0x2000) != 0;
  ui::SetCursorShape(0);
  if (seconds > 0) ui::PauseSeconds(seconds);
  ui::SetCursorShape(wasHidden ? 0 : 1);
  ui::CloseWindow();
}

}  // namespace view

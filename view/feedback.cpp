#include "view/feedback.h"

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

// The box of a message, open until the caller closes it.
void OpenMessageBox(const std::string& shown, uint8_t boxAttr) {
  const int n = static_cast<int>(shown.size());
  ui::OpenWindow(10, 38 - n / 2, 4, n + 4, boxAttr, 3, "", 0, true, true);
}

}  // namespace

void ShowNotice(const std::string& text, int seconds) {
  const std::string shown = text.substr(0, MaxMessageLength);
  const int n = static_cast<int>(shown.size());
  OpenMessageBox(shown, config::RoleAttr(config::RoleSectorDialog));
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
  std::string shown = text.substr(0, MaxMessageLength);
  int n = static_cast<int>(shown.size());
  OpenMessageBox(shown, boxAttr);
  if (beeps > 0) Beep(beeps);
  ui::WriteAt(12, 40 - n / 2, textAttr, shown);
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

#include "view/feedback.h"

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

// The window of a message; the caller pauses and closes it. The tones
// sound before the text shows, so a key typed on seeing it is not taken
// for type-ahead.
void OpenMessageWindow(const std::string& text, uint8_t boxAttr, uint8_t textAttr, int beeps) {
  std::string shown = text.substr(0, MaxMessageLength);
  int n = static_cast<int>(shown.size());
  ui::OpenWindow(10, 38 - n / 2, 4, n + 4, boxAttr, 3, "", 0, true, true);
  if (beeps > 0) Beep(beeps);
  ui::WriteAt(12, 40 - n / 2, textAttr, shown);
}

}  // namespace

void ShowPassingNote(const std::string& text, uint8_t boxAttr, uint8_t textAttr) {
  OpenMessageWindow(text, boxAttr, textAttr, 0);
  ui::PauseUntilKey(2);
  ui::CloseWindow();
}

void ShowMessage(const std::string& text, uint8_t boxAttr, uint8_t textAttr, int seconds,
                 int beeps) {
  OpenMessageWindow(text, boxAttr, textAttr, beeps);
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

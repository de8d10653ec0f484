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

// A text too long for one line is broken at its last blank that fits, so
// a cause or a count at the end of it is never cut off.
struct MessageLines {
  std::string first, second;
};

MessageLines BreakMessage(const std::string& text) {
  if (text.size() <= MaxMessageLength) return {text, ""};
  size_t blank = text.rfind(' ', MaxMessageLength);
  if (blank == std::string::npos || blank == 0) blank = MaxMessageLength;
  return {text.substr(0, blank),
          text.substr(blank + (text[blank] == ' ' ? 1 : 0), MaxMessageLength)};
}

int MessageWidth(const MessageLines& lines) {
  return static_cast<int>(std::max(lines.first.size(), lines.second.size()));
}

// The box of a message, open until the caller closes it.
void OpenMessageBox(const MessageLines& lines, uint8_t boxAttr) {
  const int n = MessageWidth(lines);
  ui::OpenWindow(10, 38 - n / 2, lines.second.empty() ? 4 : 5, n + 4, boxAttr, 3, "", 0, true,
                 true);
}

void WriteMessageText(const MessageLines& lines, uint8_t textAttr) {
  const int n = MessageWidth(lines);
  ui::WriteAt(12, 40 - n / 2, textAttr, lines.first);
  if (!lines.second.empty()) ui::WriteAt(13, 40 - n / 2, textAttr, lines.second);
}

// Keeps the open message up while `wait` waits, with the cursor hidden; the
// cursor then comes back as it was (hidden on the main screen, shown in a
// dialog that is editing a field) and the box goes.
template <class Wait>
void HoldMessage(Wait wait) {
  uint16_t cursorLines = 0;
  ui::GetCursorLines(cursorLines);
  const bool wasHidden = (cursorLines & 0x2000) != 0;
  ui::SetCursorShape(0);
  wait();
  ui::SetCursorShape(wasHidden ? 0 : 1);
  ui::CloseWindow();
}

}  // namespace

void ShowNotice(const std::string& text, int seconds) {
  const MessageLines lines = BreakMessage(text);
  OpenMessageBox(lines, config::RoleAttr(config::RoleSectorDialog));
  WriteMessageText(lines, config::RoleAttr(config::RoleFilename));
  HoldMessage([seconds] { ui::PauseUntilKey(seconds); });
}

void ShowMessage(const std::string& text, uint8_t boxAttr, uint8_t textAttr, int seconds,
                 int beeps) {
  const MessageLines lines = BreakMessage(text);
  OpenMessageBox(lines, boxAttr);
  // The text comes after the tones: a tone shows the screen, and a key
  // pressed at the sight of the text must reach the wait, which first
  // drops keys typed before it (the key that stopped a search).
  if (beeps > 0) Beep(beeps);
  WriteMessageText(lines, textAttr);
  HoldMessage([seconds] {
    if (seconds > 0) ui::PauseSeconds(seconds);
  });
}

}  // namespace view

// Keyboard input and the pause by the clock.
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "ui/screen.h"

namespace ui {
namespace {

constexpr int ExtendedKeyBase = 256;
constexpr int SecondsPerHour = 3600;

// The clock's minute and second as one count within the hour.
int Mark(const platform::TimeOfDay& t) {
  return t.minute * 60 + t.second;
}

void SwallowWaitingKey() {
  if (KeyWaiting()) platform::BiosReadKey();
}

// Waits until `seconds` of the clock's whole seconds have passed or a key
// is waiting; the key stays queued. The first second may be partly gone.
// The seconds that pass are added up reading by reading rather than waited
// for as one target second: a clock that jumps past the target (a
// suspended process, a clock step) still ends the wait.
void WaitSecondsOrKey(int seconds) {
  int mark = Mark(platform::GetTimeOfDay());
  long elapsed = 0;
  for (;;) {
    int now = Mark(platform::GetTimeOfDay());
    elapsed += (now - mark + SecondsPerHour) % SecondsPerHour;
    mark = now;
    if (KeyWaiting() || elapsed >= seconds) break;
    int untilNextSecond = 1000 - static_cast<int>(platform::MillisecondsNow() % 1000);
    platform::WaitForInputOrTimeout(untilNextSecond);
  }
}

}  // namespace

KeyCode ReadKeyCode() {
  platform::KeyPress key = platform::BiosReadKey();
  if (key.ascii != 0) return key.ascii;
  if (key.scan != 0) return static_cast<KeyCode>(ExtendedKeyBase + key.scan);
  return 0;  // Ctrl-Break: the command loop decides what it means
}

void ReadKeyRaw(uint16_t& scan, uint16_t& ascii) {
  platform::KeyPress key = platform::BiosReadKey();
  scan = key.scan;
  ascii = key.ascii;
}

bool KeyWaiting() {
  return platform::BiosKeyWaiting();
}

bool TakeStopKey() {
  if (!KeyWaiting()) return false;
  platform::BiosReadKey();
  return true;
}

void PauseSeconds(int seconds) {
  SwallowWaitingKey();  // type-ahead does not cut the pause short
  WaitSecondsOrKey(seconds);
  SwallowWaitingKey();  // the key that ended it never reaches the caller
}

bool PauseUntilKey(int seconds) {
  WaitSecondsOrKey(seconds);
  return KeyWaiting();
}

}  // namespace ui

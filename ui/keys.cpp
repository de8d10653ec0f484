// Keyboard input and the pause by the clock.
#include <optional>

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

bool pasteWelcome = false;
bool pasteClicked = false;  // the paste being dropped was clicked for

// A pasted key where no text is taken: dropped, one click for the paste.
bool DroppedAsPasted(const platform::KeyPress& key) {
  if (!key.pasted || pasteWelcome) {
    pasteClicked = false;
    return false;
  }
  if (!pasteClicked) platform::Sound(1000, 10);
  pasteClicked = true;
  return true;
}

// Takes the key for a reader, past any pasted keys it may not have.
platform::KeyPress TakeKey() {
  for (;;) {
    platform::KeyPress key = platform::BiosReadKey();
    if (!DroppedAsPasted(key)) return key;
  }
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

PasteWelcome::PasteWelcome() : before_(pasteWelcome) {
  pasteWelcome = true;
}

PasteWelcome::~PasteWelcome() {
  pasteWelcome = before_;
}

KeyCode ReadKeyCode() {
  platform::KeyPress key = TakeKey();
  if (key.ascii != 0) return key.ascii;
  if (key.scan != 0) return static_cast<KeyCode>(ExtendedKeyBase + key.scan);
  return 0;  // Ctrl-Break: the command loop decides what it means
}

void ReadKeyRaw(uint16_t& scan, uint16_t& ascii) {
  platform::KeyPress key = TakeKey();
  scan = key.scan;
  ascii = key.ascii;
}

bool KeyWaiting() {
  // Pasted keys nobody here may take are let go at once, so that they
  // neither stop long work nor stand in for a key.
  for (;;) {
    std::optional<platform::KeyPress> key = platform::BiosPeekKey();
    if (!key || !key->pasted || pasteWelcome) return key.has_value();
    DroppedAsPasted(platform::BiosReadKey());
  }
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

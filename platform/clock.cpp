/*
 * Reads time from the current host as milliseconds within one day, and builds elapsed times and
 * waits on that.
 */
#include "platform/clock.h"

#include "platform/host.h"

namespace platform {

namespace {
constexpr uint32_t DayMs = 24u * 60 * 60 * 1000;
}

uint32_t MillisecondsNow() {
  return CurrentHost().MillisecondsSinceMidnight() % DayMs;
}

uint32_t MillisecondsSince(uint32_t start) {
  // Adding a day first keeps the unsigned difference from going below zero: from 86399000 to 500
  // gives 1500.
  return (MillisecondsNow() + DayMs - start) % DayMs;
}

TimeOfDay GetTimeOfDay() {
  uint32_t ms = MillisecondsNow();
  TimeOfDay t;
  t.hour = static_cast<uint8_t>(ms / 3600000);
  t.minute = static_cast<uint8_t>(ms / 60000 % 60);
  t.second = static_cast<uint8_t>(ms / 1000 % 60);
  t.hundredths = static_cast<uint8_t>(ms / 10 % 100);
  return t;
}

void Sound(unsigned frequency, unsigned milliseconds) {
  CurrentHost().Tone(frequency, milliseconds);
}

void Delay(unsigned milliseconds) {
  uint32_t start = MillisecondsNow();
  for (;;) {
    // Input can end a wait early, so the remaining time is worked out again each round.
    uint32_t elapsed = MillisecondsSince(start);
    if (elapsed >= milliseconds) return;
    CurrentHost().WaitForInput(static_cast<int>(milliseconds - elapsed));
  }
}

bool WaitForInputOrTimeout(int milliseconds) {
  return CurrentHost().WaitForInput(milliseconds);
}

}  // namespace platform

// Time of day, tones and waits. Every wait blocks on input with a timeout:
// the program is idle whenever the user is.
#pragma once

#include <cstdint>

namespace platform {

struct TimeOfDay {
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// DOS service 2Ch.
TimeOfDay GetTimeOfDay();

// Milliseconds since midnight, from the host's clock.
uint32_t MillisecondsNow();

// Milliseconds passed since `start` (a reading of MillisecondsNow), also
// across midnight.
uint32_t MillisecondsSince(uint32_t start);

// The PC speaker: a tone of the given frequency for the given time. The
// call returns when the tone has ended.
void Sound(unsigned frequency, unsigned milliseconds);

// Waits that long. Input that arrives meanwhile is queued, not taken.
void Delay(unsigned milliseconds);

// Waits until input arrives or the time has passed; returns true on input.
bool WaitForInputOrTimeout(int milliseconds);

}  // namespace platform

// The one seam of the machine: whatever shows the video memory, delivers key
// and mouse events, sounds tones and tells the time. The terminal host serves
// users, the headless host serves tests; the program never knows which.
#pragma once

#include <cstdint>

namespace platform {

class Host {
 public:
  virtual ~Host() = default;

  // Shows the video memory (and cursor, pointer, border) now.
  virtual void Present() = 0;

  // Blocks until at least one input event has been delivered into the key
  // queue or the mouse driver, or until timeoutMs has passed (negative: no
  // limit). Presents the screen first. Returns true when something arrived.
  virtual bool WaitForInput(int timeoutMs) = 0;

  // Delivers input that is already pending, without blocking. May present
  // the screen, at most about 30 times a second, so long work stays visible.
  virtual void PollInput() = 0;

  // The time of day, in milliseconds since midnight.
  virtual uint32_t MillisecondsSinceMidnight() = 0;

  // Sounds a tone and takes its duration (the program waits for it).
  virtual void Tone(unsigned frequency, unsigned milliseconds) = 0;

  // Whether a pointing device reports to this host.
  virtual bool MouseAvailable() = 0;

  // Leaves full-screen mode; called on every way out of the program.
  virtual void Leave() = 0;
};

// The host in force. Until one is set, a headless host with an empty script
// stands in, so unit tests of pure logic need no set-up.
Host& CurrentHost();
void SetHost(Host* host);

}  // namespace platform

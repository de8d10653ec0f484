// The one seam of the machine: whatever shows the video memory, delivers key
// and mouse events, sounds tones and tells the time. The terminal host serves
// users, the headless host serves tests; the program never knows which.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Long work shows on screen at most this often (about 30 times a second).
constexpr unsigned PresentIntervalMs = 33;

// A terminal bell has no pitch and no length: a tone shorter than this
// (the 10 ms click) sounds nothing, and a host spends no time on it.
constexpr unsigned AudibleToneMs = 100;

class Host {
 public:
  virtual ~Host() = default;

  // Shows the video memory (and cursor, pointer, border) now.
  virtual void Present() = 0;

  // Blocks until at least one input event has been delivered into the key
  // queue or the mouse driver, or until timeoutMs has passed (negative: no
  // limit). Presents the screen first. Returns true when something arrived.
  virtual bool WaitForInput(int timeoutMs) = 0;

  // Delivers input that is already pending, without blocking. Presents the
  // screen when it is due (PresentIfDue), so long work stays visible.
  virtual void PollInput() = 0;

  // Presents the screen when PresentIntervalMs have passed since the last
  // time; otherwise costs one look at the clock. True when it presented.
  virtual bool PresentIfDue() = 0;

  // The time of day, in milliseconds since midnight.
  virtual uint32_t MillisecondsSinceMidnight() = 0;

  // Sounds a tone and takes its duration (the program waits for it), but
  // none for a tone that sounds nothing (shorter than AudibleToneMs) and
  // none while keys wait to be read. Rings whether or not the screen has
  // been shown yet.
  virtual void Tone(unsigned frequency, unsigned milliseconds) = 0;

  // Whether a pointing device reports to this host.
  virtual bool MouseAvailable() = 0;

  // What the host chose for the terminal, a short line each (for
  // --show-keys): how glyphs are drawn, and why the mouse is off where the
  // host turned it off itself (empty: it did not).
  virtual std::string GlyphsInUse() { return "Glyphs: UTF-8"; }
  virtual std::string MouseNote() { return ""; }

  // Leaves full-screen mode; called on every way out of the program.
  virtual void Leave() = 0;

  // Faults planned for a target's 512-byte sectors, so that the rules for a
  // failing disk are tested without one; a user's host plans none.
  // PlannedReadFault is asked once for each sector a read reaches, as one
  // attempt of the device: 0 when the sector reads, else the errno the read
  // fails with (a slow sector takes its time first). PlannedWriteFault the
  // same for a write.
  virtual bool PlansFaults() { return false; }
  virtual int PlannedReadFault(int64_t /*sector*/) { return 0; }
  virtual int PlannedWriteFault(int64_t /*sector*/) { return 0; }
};

// The host in force. Until one is set, a headless host with an empty script
// stands in, so unit tests of pure logic need no set-up.
Host& CurrentHost();
void SetHost(Host* host);

}  // namespace platform

// The host for users: the video memory shown on a real terminal through
// ncursesw, keys and mouse reports decoded into the BIOS key queue and the
// mouse driver, the bell for tones, the real time of day.
//
// Nothing happens to the terminal until the screen is first shown or input
// first waited for, so a program that only writes a console line never
// flashes a screen. Leave() gives the terminal back as it was; the fatal
// signals do the same before the process dies of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

class TerminalHost : public Host {
 public:
  // Reads the locale and the terminal's description and takes the fatal
  // signals. One terminal host exists at a time.
  TerminalHost();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // The BIOS video mode this terminal calls for: 7 (monochrome) when it has
  // no colours or NO_COLOR is set, else 3.
  uint8_t VideoModeForTerminal() const;

  void Present() override;
  bool WaitForInput(int timeoutMs) override;
  void PollInput() override;
  bool PresentIfDue() override;
  uint32_t MillisecondsSinceMidnight() override;
  void Tone(unsigned frequency, unsigned milliseconds) override;
  bool MouseAvailable() override;
  std::string GlyphsInUse() override;
  std::string MouseNote() override;
  void Leave() override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

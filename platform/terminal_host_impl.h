// Internals of the terminal host, shared by its lifecycle (terminal_host.cpp),
// its read loop (terminal_input.cpp) and its drawing (terminal_screen.cpp).
#pragma once

#include <curses.h>
#include <termios.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/attribute_style.h"
#include "platform/held_keys.h"
#include "platform/key_decoder.h"
#include "platform/terminal_host.h"
#include "platform/terminal_mouse.h"
#include "platform/video.h"

namespace platform {

using SteadyClock = std::chrono::steady_clock;

// ncurses waits this long after an Esc for the rest of a sequence, and the
// read loop as long again for a key that makes it Alt with that key. Over a
// slow link (SSH) the rest of a function key may come later than 25 ms:
// taken as Esc, it would throw an edit away. ESCDELAY (milliseconds, as
// ncurses reads it) sets another value.
constexpr int DefaultEscapeDelayMs = 150;
constexpr int LongestEscapeDelayMs = 10000;

// ESCDELAY's value, or the default when it is unset or no number of
// milliseconds from 0 to 10000.
int EscapeDelayFromSetting(const char* setting);

// Bracketed paste: the terminal marks a pasted text, so its bytes are never
// taken for keys typed. Turned on where terminfo has it (BE, BD) or the
// terminal is of the xterm family, which ignores a mode it does not know.
constexpr char BracketedPasteOn[] = "\033[?2004h";
constexpr char BracketedPasteOff[] = "\033[?2004l";

struct TerminalHost::Impl {
  // The terminal's description, read at start.
  std::string term;
  int colours = 0;
  bool noColor = false;
  bool mouseAvailable = false;
  bool cursorAddressing = false;
  int escapeDelayMs = DefaultEscapeDelayMs;
  std::string pasteOn, pasteOff;  // empty: the terminal has no bracketed paste

  // Full-screen mode.
  enum class Phase { Idle, Active, Left };
  Phase phase = Phase::Idle;
  SCREEN* screen = nullptr;
  FILE* tty = nullptr;  // /dev/tty, when standard input or output is not the terminal
  int inputFd = 0;
  int outputFd = 1;
  termios shellModes{};          // the terminal's modes before the screen was taken
  bool alternateScreen = false;  // smcup: the shell's screen comes back by itself
  bool syncOutput = false;       // frames are bracketed so none shows half drawn
  std::string cursorShapeCap;    // DECSCUSR, when terminfo names it (Ss)
  std::string cursorResetCap;    // Se
  std::string clearCap;          // wipes a screen that stays the shell's
  // Sequences of the host's own (button-motion mouse mode, cursor shape).
  // They go straight to the terminal after ncurses has flushed its output,
  // so they follow what ncurses sent (its mouse mode would undo ours).
  std::string ownOutput;
  void FlushOwnOutput();
  void WriteToTerminal(const std::string& bytes);
  // What undoes the host's own sequences before ncurses leaves.
  std::string ownOff;

  // Drawing.
  TerminalPalette colourPalette = TerminalPalette::Monochrome;
  std::array<wchar_t, 256> glyphs{};
  int lines = 0, cols = 0;
  int top = 0, left = 0;  // where the 80 x 25 screen sits
  bool tooSmall = false;
  bool shadowValid = false;
  std::array<uint32_t, ScreenRows * ScreenCols> shadow{};  // cells as last drawn
  int marginColour = -2;                                   // -1: the terminal's own
  int cursorVisibility = -1;                               // as given to curs_set
  int cursorShape = -1;
  SteadyClock::time_point lastPresent{};

  // Input.
  KeyDecoder decoder;
  SteadyClock::time_point characterStarted{};  // when the decoder began a partial character
  MouseUpdate pendingRelease;                  // the second half of a click, for the next call
  // Keys read while the BIOS queue was full (a paste), in order.
  HeldKeys heldKeys;

  // terminal_host.cpp
  void Activate();
  void Deactivate();
  // After a stop: take the terminal again and draw everything.
  void ResumeIfContinued();
  void RingBell();
  void WaitOutTone(unsigned milliseconds);

  // terminal_input.cpp
  // Reads and delivers input, waiting up to timeoutMs (negative: no limit)
  // for the first of it; justLooking: a poll, not a wait. True when something
  // reached the key queue or the mouse driver.
  bool Pump(int timeoutMs, bool justLooking);

  // terminal_screen.cpp
  void SetUpDrawing();
  void UpdateLayout();
  void Present();
  void BeginFrame();
  void EndFrame();

 private:
  enum class Read { Item, Nothing, Interrupted };
  Read ReadItem(int waitMs, TerminalInput& item);
  Read TakeItem(TerminalInput& item);
  void Decode(TerminalInput item, std::vector<KeyPress>& keys);
  bool HandleMouse();
  void HandleWhileTooSmall(TerminalInput item);
  [[noreturn]] void TerminalGone();
  std::string RestoreBytes() const;

  void DrawCell(int row0, int col0, uint8_t ch, uint8_t attr, TerminalPalette palette);
  void PaintMargin(int colour);
  void PaintNotice();
  void PlaceCursor();
  short PairFor(const CellStyle& style) const;
  TerminalPalette PaletteNow() const;
};

}  // namespace platform

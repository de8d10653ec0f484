// Internals of the terminal host, shared by its lifecycle (terminal_host.cpp),
// its read loop (terminal_input.cpp) and its drawing (terminal_screen.cpp).
#pragma once

#include <curses.h>
#include <termios.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/held_keys.h"
#include "platform/terminal/attribute_style.h"
#include "platform/terminal/cell_writer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_mouse.h"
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
  std::string pasteOn, pasteOff;     // empty: the terminal has no bracketed paste
  bool utf8Output = true;            // glyphs as UTF-8, else the line-drawing set and ASCII
  bool mouseOffUnderScreen = false;  // GNU screen would hold every Esc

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
  // Sequences of the host's own (the button-motion mouse mode), sent with
  // the next frame, after whatever ncurses sent (its mouse mode would undo
  // ours).
  std::string ownOutput;
  void WriteToTerminal(const std::string& bytes);
  // What undoes the host's own sequences before ncurses leaves.
  std::string ownOff;

  // Drawing: the host writes every cell itself (ncurses only clears the
  // screen when it is taken or resized), so a frame carries only what
  // changed and each change of colours as one sequence.
  TerminalPalette colourPalette = TerminalPalette::Monochrome;
  TerminalStrings strings;
  GlyphTable glyphs{};
  WriterState writer;
  int lines = 0, cols = 0;
  int top = 0, left = 0;  // where the 80 x 25 screen sits
  bool tooSmall = false;
  // What each terminal row shows, as last written; an empty row: not known.
  std::vector<std::vector<Cell>> shown;
  int cursorVisibility = -1;  // 0 hidden, 1 normal, 2 very visible; -1 not known
  int cursorShape = -1;
  void ForgetShown();
  void ChooseLineMoves();
  std::string tabStopsToSet;  // sent before the next frame's cells
  SteadyClock::time_point lastPresent{};

  // Input.
  KeyDecoder decoder;
  SteadyClock::time_point characterStarted{};  // when the decoder began a partial character
  // Reports read but not yet given to the driver, oldest first: the second
  // half of a click, or the rest of several reports that came in one read.
  std::deque<MouseUpdate> pendingMouse;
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

 private:
  enum class Read { Item, Nothing, Interrupted };
  Read ReadItem(int waitMs, TerminalInput& item);
  Read TakeItem(TerminalInput& item);
  void Decode(TerminalInput item, std::vector<KeyPress>& keys);
  bool HandleMouse();
  bool TakePendingMouse();  // gives the driver the oldest report not yet given
  void HandleWhileTooSmall(TerminalInput item);
  [[noreturn]] void TerminalGone();
  std::string RestoreBytes() const;

  std::vector<std::vector<Cell>> WantedCells();
  std::vector<std::vector<Cell>> NoticeCells() const;
  void WriteCells(const std::vector<std::vector<Cell>>& wanted, std::string& frame);
  void PlaceCursor(std::string& frame);
  bool SetCursorVisibility(int level, std::string& frame);
  TerminalPalette PaletteNow() const;
};

}  // namespace platform

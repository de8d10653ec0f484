// What the terminal's terminfo entry says, read before full-screen mode
// starts (so the video mode and the mouse driver can be chosen first).
#pragma once

#include <string>

namespace platform {

struct TerminfoFacts {
  bool found = false;  // TERM names an entry terminfo has
  int colours = 0;
  bool mouseReports = false;      // kmous: the terminal sends mouse reports
  bool cursorAddressing = false;  // cup: a full screen can be drawn at all
  std::string shiftF3;  // kf13: Shift-F3 in the Linux and rxvt layout, Shift-F1 in xterm's
};

TerminfoFacts ReadTerminfoFacts();

// A string capability of the terminal in use (after newterm), ready to
// write: its padding ($<5>) removed, empty when the terminal has none.
std::string TerminfoString(const char* name);

// A numeric capability of the terminal in use; -1 when it has none.
int TerminfoNumber(const char* name);

// A boolean capability of the terminal in use.
bool TerminfoFlag(const char* name);

// The text of a capability without its padding marks.
std::string WithoutPadding(const std::string& capability);

}  // namespace platform

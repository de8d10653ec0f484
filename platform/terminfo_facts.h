// What the terminal's terminfo entry says, read before full-screen mode
// starts (so the video mode and the mouse driver can be chosen first).
#pragma once

namespace platform {

struct TerminfoFacts {
  bool found = false;  // TERM names an entry terminfo has
  int colours = 0;
  bool mouseReports = false;  // kmous: the terminal sends mouse reports
};

TerminfoFacts ReadTerminfoFacts();

}  // namespace platform

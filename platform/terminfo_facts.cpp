// Kept apart: term.h defines a macro for every capability name (lines,
// columns, buttons...), which would clash with ordinary names elsewhere.
#include "platform/terminfo_facts.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace platform {

TerminfoFacts ReadTerminfoFacts() {
  TerminfoFacts facts;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return facts;
  facts.found = true;
  facts.colours = tigetnum("colors");
  const char* kmous = tigetstr("kmous");
  facts.mouseReports = kmous != nullptr && kmous != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  return facts;
}

}  // namespace platform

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
  // A null name takes the terminal from TERM; passing error makes a failed lookup return instead
  // of ending the program.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return facts;
  facts.found = true;
  facts.colours = tigetnum("colors");
  auto present = [](const char* cap) {
    const char* value = tigetstr(cap);
    // Null means absent, -1 a name that is no string capability.
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
  };
  facts.mouseReports = present("kmous");
  facts.cursorAddressing = present("cup");
  if (present("kf13")) facts.shiftF3 = tigetstr("kf13");
  // This frees the entry, so shiftF3 has to hold its own copy by now.
  del_curterm(cur_term);
  return facts;
}

std::string WithoutPadding(const std::string& capability) {
  std::string out;
  for (size_t i = 0; i < capability.size(); ++i) {
    if (capability.compare(i, 2, "$<") == 0) {
      size_t end = capability.find('>', i);
      if (end != std::string::npos) {
        // Lands on the '>' and the loop steps past it: "a$<5>b" gives "ab"; an unclosed "$<" stays
        // as text.
        i = end;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

int TerminfoNumber(const char* name) {
  int value = tigetnum(name);
  // -2, for a name that is no numeric capability, also becomes -1.
  return value < 0 ? -1 : value;
}

bool TerminfoFlag(const char* name) {
  return tigetflag(name) > 0;
}

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return WithoutPadding(value);
}

}  // namespace platform

/*
 * Runs a table of ncurses mouse reports through TranslateMouseEvent and compares the results as
 * text. Each row supplies the buttons held before its event, so rows do not depend on each other
 * and no curses screen is started. The two Show overloads turn the returned pair of updates into
 * the string that the row expects.
 */
#include "platform/terminal/terminal_mouse.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Show(const platform::MouseUpdate& u) {
  if (!u.report) return "nothing";
  // Three ints of at most 11 characters and 13 characters of fixed text make 46, so the terminator
  // still fits.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "buttons %d at %d,%d", u.buttons, u.row0, u.col0);
  return buffer;
}

std::string Show(const platform::MouseUpdates& u) {
  return Show(u.first) + (u.second.report ? ", then " + Show(u.second) : "");
}

TEST(TerminalMouse, ReportsBecomeDriverStates) {
  struct Row {
    const char* what;
    // Held buttons as bits: left 1, right 2, middle 4. ncurses counts the middle button as 2 and
    // the right as 3, so BUTTON3 gives 2 and BUTTON2 gives 4.
    uint16_t before;
    unsigned long bstate;
    // The event's terminal cell, then the cell where the screen's top left corner lies; inside the
    // screen the expected position is their difference.
    int y, x, top, left;
    const char* expected;
  };
  // The screen has 25 rows and 80 columns. Outside it a press is dropped, but a release or drag of
  // a held button moves to the nearest edge: 30,95 less 2,10 is 28,85, which becomes 24,79.
  const Row rows[] = {
      {"left press", 0, BUTTON1_PRESSED, 15, 45, 0, 0, "buttons 1 at 15,45"},
      {"left release", 1, BUTTON1_RELEASED, 15, 45, 0, 0, "buttons 0 at 15,45"},
      {"right press", 0, BUTTON3_PRESSED, 0, 0, 0, 0, "buttons 2 at 0,0"},
      {"middle press", 0, BUTTON2_PRESSED, 24, 79, 0, 0, "buttons 4 at 24,79"},
      {"second button joins", 1, BUTTON3_PRESSED, 3, 3, 0, 0, "buttons 3 at 3,3"},
      {"drag keeps the button", 1, REPORT_MOUSE_POSITION, 4, 9, 0, 0, "buttons 1 at 4,9"},
      {"the wheel is no button", 0, BUTTON4_PRESSED, 4, 9, 0, 0, "nothing"},
      {"centred screen", 0, BUTTON1_PRESSED, 2, 10, 2, 10, "buttons 1 at 0,0"},
      {"press beside the screen", 0, BUTTON1_PRESSED, 1, 40, 2, 10, "nothing"},
      {"press below the screen", 0, BUTTON1_PRESSED, 27, 40, 2, 10, "nothing"},
      {"release beside the screen", 1, BUTTON1_RELEASED, 30, 95, 2, 10, "buttons 0 at 24,79"},
      {"drag beside the screen", 1, REPORT_MOUSE_POSITION, 0, 0, 2, 10, "buttons 1 at 0,0"},
      {"free motion beside it", 0, REPORT_MOUSE_POSITION, 0, 0, 2, 10, "nothing"},
      {"release of nothing held", 0, BUTTON1_RELEASED, 5, 5, 0, 0, "nothing"},
      // A press and release read together come as one click.
      {"click", 0, BUTTON1_CLICKED, 15, 45, 0, 0, "buttons 1 at 15,45, then buttons 0 at 15,45"},
      {"right click", 0, BUTTON3_CLICKED, 2, 4, 0, 0, "buttons 2 at 2,4, then buttons 0 at 2,4"},
      {"double click", 0, BUTTON1_DOUBLE_CLICKED, 1, 1, 0, 0,
       "buttons 1 at 1,1, then buttons 0 at 1,1"},
      {"click with the other held", 2, BUTTON1_CLICKED, 1, 1, 0, 0,
       "buttons 3 at 1,1, then buttons 2 at 1,1"},
      {"click beside the screen", 0, BUTTON1_CLICKED, 0, 0, 2, 10, "nothing"},
      // A click of a button already down (its press was reported before)
      // lets go of it, also beside the screen: it never stays down.
      {"click of the held button", 1, BUTTON1_CLICKED, 5, 5, 0, 0, "buttons 0 at 5,5"},
      {"click of the held button beside the screen", 1, BUTTON1_CLICKED, 30, 95, 2, 10,
       "buttons 0 at 24,79"},
      {"click of both, one held", 2, BUTTON1_CLICKED | BUTTON3_CLICKED, 1, 1, 0, 0,
       "buttons 1 at 1,1, then buttons 0 at 1,1"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Show(platform::TranslateMouseEvent(r.before, r.bstate, r.y, r.x, r.top, r.left)),
              r.expected)
        << r.what;
}

}  // namespace

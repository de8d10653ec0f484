// A list of lines in a framed window with a scroll bar, scrolled by the
// keyboard or the mouse until Esc; and the program-wide list the command
// help fills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dialogs {

struct HelpWindowsState {
  // Line 1 first; the first empty line ends the list. Lines may hold
  // attribute escapes; their visible length is what counts for the layout.
  std::vector<std::string> HelpLines;
  bool operator==(const HelpWindowsState&) const = default;
};

extern HelpWindowsState HelpWindows;

inline std::vector<std::string>& HelpLines = HelpWindows.HelpLines;

// Shows the lines in a window whose top-left corner is (row, col), in attr,
// with the title on its top frame; Up, Down, Home and End scroll, clicks on
// the arrows and the track ends do the same, only Esc (or a click on the
// prompt's "Esc") closes it. The screen comes back as it was.
void HelpViewer(int row, int col, uint8_t attr, const std::string& title,
                const std::vector<std::string>& lines);

void ResetHelpWindows();

}  // namespace dialogs

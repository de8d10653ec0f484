// The program-control part of the editor's state: the command line, what
// start-up saved of the machine, and the flags of the command loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct AppState {
  // The first and second command-line parameters, upper-cased; further
  // parameters are ignored.
  std::string CommandArg1;
  std::string CommandArg2;
  int CommandArgCount = 0;
  // The first parameter as typed: a target's name reaches the file system in
  // the case the user gave it.
  std::string CommandTargetAsTyped;

  std::string StartDirectory;
  uint8_t SavedColourSelect = 0;  // the colour-select register at start-up, AND C0h
  uint16_t SavedCursorLines = 0;
  uint8_t SavedTextAttr = 0;

  bool QuitRequested = false;         // set by the quit question; ends the command loop
  bool FromCommandLine = false;       // from start-up until the first target is open
  bool TargetNamed = false;           // the command line names a target
  std::string ComparisonNameAsGiven;  // offered again at the next Shift-F5
  bool operator==(const AppState&) const = default;
};

extern AppState App;

inline std::string& CommandArg1 = App.CommandArg1;
inline std::string& CommandArg2 = App.CommandArg2;
inline int& CommandArgCount = App.CommandArgCount;
inline std::string& CommandTargetAsTyped = App.CommandTargetAsTyped;
inline std::string& StartDirectory = App.StartDirectory;
inline std::string& ComparisonNameAsGiven = App.ComparisonNameAsGiven;
inline uint8_t& SavedColourSelect = App.SavedColourSelect;
inline uint16_t& SavedCursorLines = App.SavedCursorLines;
inline uint8_t& SavedTextAttr = App.SavedTextAttr;
inline bool& QuitRequested = App.QuitRequested;
inline bool& FromCommandLine = App.FromCommandLine;
inline bool& TargetNamed = App.TargetNamed;

// Everything back to the values before start-up (tests).
void ResetAppState();

}  // namespace app

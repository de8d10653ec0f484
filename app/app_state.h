// The program-control part of the editor's state: the command line, what
// start-up saved of the machine, and the flags of the command loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The first and second command-line parameters, upper-cased; further
// parameters are ignored.
extern std::string CommandArg1;
extern std::string CommandArg2;
extern int CommandArgCount;
// The first parameter as typed: a target's name reaches the file system in
// the case the user gave it.
extern std::string CommandTargetAsTyped;

extern std::string StartDirectory;
extern uint8_t SavedColourSelect;  // the colour-select register at start-up, AND C0h
extern uint16_t SavedCursorLines;
extern uint8_t SavedTextAttr;

extern bool QuitRequested;    // set by the quit question; ends the command loop
extern bool FromCommandLine;  // from start-up until the first target is open
extern bool TargetNamed;      // the command line names a target

// Everything back to the values before start-up (tests).
void ResetAppState();

}  // namespace app

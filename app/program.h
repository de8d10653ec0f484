// The editor as a whole: start-up, the command loop, the end.
#pragma once

#include <string>
#include <vector>

// Runs the editor with the command-line parameters (without the program's
// own name). The program ends through platform::ExitProgram, which throws
// platform::ProgramExit with the exit code.
int RunEditor(const std::vector<std::string>& args);

// Start-up and the end of the program: the command line, opening the first
// (or, with F5, the next) target, drawing the main screen, and Shutdown,
// which puts back what start-up saved.
#pragma once

#include <string>
#include <vector>

namespace app {

// Start-up defaults of the editor's state; reads the command line and
// applies the colour or (with /B) the monochrome table.
void InitEditorState(const std::vector<std::string>& args);

// Obtains and opens a target and draws the main screen for it.
void BeginEditing();

// The target-choosing part of BeginEditing: returns with a target open, or
// ends the program.
void OpenTarget();

// Restores the saved state and ends the program with exit code 0.
[[noreturn]] void Shutdown();

}  // namespace app

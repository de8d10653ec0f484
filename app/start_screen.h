// The start-up screen: asking for a target when the command line names none
// (or one that cannot be opened) and on F5, reporting why an attempt failed.
#pragma once

#include <array>
#include <string>

#include "sectors/sector_source.h"

namespace app {

// Shows the start-up screen and its prompt, pass after pass, until a target
// is open. Esc at the prompt ends the program through Shutdown.
void AskTarget();

// The name of a target, typed into a field of `width` cells at (row, col)
// or chosen with the file selector (F2, an empty field, or a name with
// wildcards, which becomes the mask); false on Esc. The name keeps the case
// it was typed in.
bool AskTargetName(int row, int col, int width, std::string& name);

// Tells the user why OpenTargetByName failed.
void ReportOpenFailure(sectors::OpenResult result);

// F5: closes the target (and any recovery file) and asks for another.
void NewTarget();

// The program's name in large letters: six rows of 53 code page 437 block
// characters, shown in rows 3 to 8 from column 14.
extern const std::array<std::string, 6> StartLogo;

}  // namespace app

// dexlon --undo [--dry-run] [JOURNAL]: a console command, no full screen.
// Without a name it takes the newest journal of the journal directory. It
// lists what it will take back, then restores newest first, each sector
// only where its target is still the same file and still holds the bytes
// that were written there; the rest it reports and leaves alone. Each
// restored sector is flushed and recorded in the journal, so a second run
// finds nothing left. --dry-run only reports.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace journal {

// Exit codes: 0 when everything was (or would be) restored, or nothing was
// left; 1 when some sector was not; 2 when no journal could be used at all.
constexpr int UndoComplete = 0;
constexpr int UndoIncomplete = 1;
constexpr int UndoImpossible = 2;

// `args` are the words after --undo.
int RunUndo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A name as the console may show it: control bytes (and the C1 controls in
// UTF-8) as \xHH, so a name can never drive the terminal.
std::string ConsoleSafe(const std::string& name);

}  // namespace journal

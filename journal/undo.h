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

#include "journal/journal_format.h"
#include "platform/dos_files.h"

namespace journal {

// Exit codes: 0 when everything was (or would be) restored, or nothing was
// left; 1 when some sector was not; 2 when no journal could be used at all.
constexpr int UndoComplete = 0;
constexpr int UndoIncomplete = 1;
constexpr int UndoImpossible = 2;

// `args` are the words after --undo.
int RunUndo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A journal read from its open descriptor line by line: a file that is no
// journal (a disk image named by mistake) is given up at its first line.
bool ReadJournal(platform::FileHandle handle, JournalContents& contents, std::string& error);

// Ctrl-U: one write of this run's journal taken back with every check of
// --undo (the same file, the same size, the sector holding what was
// written) and recorded in the journal through the run's writer. `reason`
// says why nothing was restored; after a restore, it is empty unless the
// journal could not record it. NothingToTakeBack: a write that had failed
// left the sector as before (recorded as taken back).
struct TakeBackOutcome {
  enum class Kind { Restored, NothingToTakeBack, Refused } kind = Kind::Refused;
  std::string reason;
};
TakeBackOutcome TakeBackInTheRun(const WriteRecord& write, bool failedAtWrite);

// A name as the console may show it: control bytes (and the C1 controls in
// UTF-8) as \xHH, so a name can never drive the terminal.
std::string ConsoleSafe(const std::string& name);

}  // namespace journal

// This run's write journal: before a sector is written, a record of what
// the target held there and what is about to be written is appended and on
// the medium, so `dexlon --undo` can take every write back. One file per
// run, made at the first write, in $XDG_STATE_HOME/dexlon (~/.local/state/
// dexlon when that is unset), never beside the target; DEXLON_JOURNAL names
// another directory, or `off`.
#pragma once

#include <string>
#include <vector>

#include "journal/journal_format.h"
#include "platform/dos_files.h"
#include "platform/in_place_write.h"

namespace journal {

struct JournalState {
  bool Chosen = false;  // the directory below was decided
  bool Off = false;     // DEXLON_JOURNAL=off
  std::string Directory;
  std::string Path;  // this run's journal, once made
  platform::FileHandle File = platform::NoFile;
  uint64_t NextSequence = 1;
  int64_t Size = 0;        // the journal's length as this run left it
  uint64_t LastWrite = 0;  // the sequence of the record just appended, until its write ends
  // The last target record this journal holds (version 2): a write of the
  // same target, size and second needs none of its own.
  std::string LastTargetLine;
  bool operator==(const JournalState&) const = default;
};

extern JournalState Journal;

// The directory journals go to by the settings, made absolute against the
// current directory (at start-up: where the program started). Empty when
// DEXLON_JOURNAL is off, or when no home directory can be told.
std::string JournalDirectoryBySettings();

// Where --undo looks for journals: the directory by the settings, or the
// default one when DEXLON_JOURNAL is off (journals of earlier runs).
std::string JournalDirectory();

// Whether DEXLON_JOURNAL turns the journal off.
bool JournalTurnedOff();

// Decides where this run's journal goes, from the settings as they are now.
// Start-up calls it; the first write does when nothing has.
void ChooseJournalDirectory();

// Appends the record (its sequence number and time filled in here) and
// flushes it, making the journal first when this is the run's first write.
// Nothing is written when the journal is off. Any failure is the write's:
// the caller must not write the sector then.
platform::WriteFault RecordWrite(WriteRecord record);

// The same for the records of a batch of writes: numbered in their order
// and appended together with one flush, all or none of them. They are the
// short records of version 2: only each sector's changed span (a single
// write keeps its whole sector).
platform::WriteFault RecordWrites(std::vector<WriteRecord> records);

// Before each record the journal must still be the file this run made, at
// the length it left it: one removed, replaced or changed by another
// program refuses the write (ChangedByOthers), and the next write makes a
// new journal.

// The write of the record RecordWrite just appended failed: a record says
// so, so that --undo counts it as nothing to take back.
void RecordFailure();

// Records of writes taken back in the run (Ctrl-U), appended and flushed
// through this run's journal, which must still be as the run left it.
platform::WriteFault AppendTakenBack(const std::string& lines);

// The newest write of this run's journal not yet taken back (`failed`: the
// target refused it when it was made), with `found` false when there is
// none (no write yet, the journal off, or every write taken back); false
// with `error` when the journal cannot be read back.
bool NewestWriteToTakeBack(WriteRecord& write, bool& failed, bool& found, std::string& error);

// Closes the journal and forgets everything (the end of the program, tests).
void ResetJournal();

}  // namespace journal

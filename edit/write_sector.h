// Writing the current sector back to its target: the one operation that
// changes a target. Edit mode calls it on F4, the text replacement after each
// accepted replacement. Whether it asks first is its caller's argument (or the
// ConfirmWrites setting, read at every call); it reports every failure
// itself and tells its caller what happened.
#pragma once

#include <cstdint>

namespace edit {

enum class WriteOutcome {
  Written,   // on the medium: written and flushed
  Declined,  // the user answered anything but Y; nothing was written
  Failed,    // nothing (or not all of it) reached the target; the user was told why
  // The sector had changed on disk since it was read and the user chose to
  // throw the changes away: nothing was written, SectorBuffer holds what
  // the target holds now.
  Discarded,
};

// What one call of WriteSector did: where it wrote (or would have), the
// bytes it put there, and how it ended. A test keeps its own picture of each
// target from these reports alone and compares it with the medium.
struct WriteReport {
  bool diskMode = false;
  int16_t driveNumber = 0;
  int64_t sector = 0;
  int64_t position = 0;  // byte offset in the file or the drive
  const uint8_t* bytes = nullptr;
  uint32_t count = 0;            // ValidBytes of a file, the whole sector of a drive
  bool confirmationDue = false;  // the write asked first (Question::Ask)
  // The sector had changed on disk since it was read, and the user chose
  // to write over the other program's bytes (W at "Changed on Disk").
  bool overOthers = false;
  // A write of a batch (a global replacement): asked for as a whole, no
  // screen shows each of its sectors as it is written.
  bool unattended = false;
  WriteOutcome outcome = WriteOutcome::Failed;
};

using WriteObserver = void (*)(const WriteReport&);

// Whether a write asks "WRITE the Sector" before it writes.
enum class Question { Ask, DoNotAsk };

struct WriteSectorState {
  // Set by every write that reached the medium; edit mode clears it when it
  // starts and ends when it is set. A failed write leaves it as it was.
  bool SectorWritten = false;
  // The last WriteSector was answered W at "Changed on Disk".
  bool OverOthers = false;
  // Told of every WriteSector when set; the program sets none (tests do).
  WriteObserver Observer = nullptr;
  // The write question has said that writes can be taken back (once a run).
  bool TakeBackHintShown = false;
  bool operator==(const WriteSectorState&) const = default;
};

extern WriteSectorState WriteState;

inline bool& SectorWritten = WriteState.SectorWritten;

// Puts SectorBuffer's bytes that belong to the target (ValidBytes of a file,
// all 512 of a drive) back at CurrentSector, after the "WRITE the Sector"
// question when `question` says Ask (the no-argument form: when the
// ConfirmWrites setting is on). A file is never made longer: when the
// sector no longer lies inside the file's present size nothing is written.
// Nothing is written when the target's name names another file now (it was
// replaced by rename), and the user is asked first when the sector's bytes
// on the target changed since they were read (another program wrote them).
// Before the write, the journal records what the target holds there (see
// journal/journal_writer.h); a journal that cannot be written stops it.
WriteOutcome WriteSector(Question question);
WriteOutcome WriteSector();

// Started with /R: says that the target was opened read-only and returns
// true; otherwise shows nothing and returns false. For every command that
// would write, before it starts.
bool RefuseReadOnlyTarget();

void ResetWriteSector();

}  // namespace edit

// What the user is told when a sector could not be written: a message box
// in the style of the program's other failures, naming the sector and why.
#pragma once

#include <cstdint>
#include <string>

#include "platform/in_place_write.h"

namespace edit {

// The cause of a drive's error word in words (a file's: platform::WriteFaultText).
std::string DiskWriteCause(uint16_t errorWord);

// The sector lies (partly) past the end of a file that shrank since it was
// opened, or holds no byte of the target at all.
extern const char* const PastEndOfFileCause;
// The target's name names another file now (replaced by rename), or none:
// a write into the old file would vanish with its descriptor.
extern const char* const ReplacedCause;
// No name of the target could be found to check that by: too long for the
// system, or not told at all.
extern const char* const UncheckedLongNameCause;
extern const char* const UncheckedNameCause;
// The target's present bytes at the sector (for the journal and the
// comparison with the bytes read before) could not be read.
extern const char* const ReadCause;

// "Sector n NOT written: <cause>!" for 3 seconds (a key ends it), 3 beeps.
void ReportWriteFailure(int64_t sector, const std::string& cause);

// Any message in the same failure style.
void ShowFailure(const std::string& text);

}  // namespace edit

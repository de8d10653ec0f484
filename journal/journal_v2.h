// Version 2's own records, for the writes of a batch (a global
// replacement): a target record (T) naming the target, its size and the
// time of the writes after it, and a short write record (W) holding only
// the changed span of a sector and a checksum of the whole sector as
// written, so a write of a few bytes costs a line of about 100 bytes
// instead of two whole sectors in hex. Internal to journal/.
#pragma once

#include <string>

#include "journal/journal_format.h"

namespace journal {

// Makes the record short: its sector's checksum taken from `after`, then
// its bytes cut to the changed span, from the first byte that differs to
// the last (the first byte, unchanged, when none differs), with the offset
// moved to the span's first byte.
void KeepChangedSpan(WriteRecord& record);

// The target record for the writes of `record`'s target: its time, kind,
// path and identity; the writer puts one before a short write whenever it
// differs from the last one it wrote.
std::string TargetLine(const WriteRecord& record);

// A short record's line, naming its target by the target record above it.
std::string ChangeLine(const WriteRecord& record);

// Whether a write line's text is a short record (no target of its own).
bool IsChangeLine(const std::string& text);

// The lines' texts without their checksum, back into records: a target
// record fills kind, path, signature and time; a short record takes them
// from `target`. False for anything out of form.
bool ParseTargetLine(const std::string& text, WriteRecord& target);
bool ParseChangeLine(const std::string& text, const WriteRecord& target, WriteRecord& record);

// The checksum of a sector's bytes that a short record keeps.
uint32_t SectorSum(const std::vector<uint8_t>& bytes);

}  // namespace journal

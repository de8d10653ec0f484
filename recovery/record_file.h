// The recovery file on disk: finding a usable file for a name, and writing
// 512-byte records into it. Nothing here draws.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace recovery {

enum class NameUse {
  Existing,      // an existing plain file, opened for reading and writing
  Created,       // a new, empty file
  Unusable,      // neither opened nor created
  IsTarget,      // the open target itself (also through a link, a loop device, a drive's image)
  IsJournal,     // this run's write journal
  NotPlainFile,  // a FIFO, a terminal, a device: records cannot go there
};

struct NamedFile {
  NameUse use = NameUse::Unusable;
  platform::FileHandle handle = platform::NoFile;  // open for Existing and Created
};

// Opens the existing file of that name, or creates it new when there is
// none. An existing file is never truncated, and nothing but a plain file
// that is not the target is ever opened for writing.
NamedFile OpenRecordFileByName(const std::string& nameAsGiven);

// The number of whole 512-byte records in an open file (0 when its size
// cannot be told).
int64_t WholeRecords(platform::FileHandle handle);

// Moves RecordCounter on to the next record; false, with RecordCounter
// unchanged, when a further record's byte offset would pass 64 bits.
bool AdvanceRecordCounter();

// Writes 512 bytes as record `record` of the open recovery file. A record
// cut short (a full disk, a file-size limit) is a failed write, and what it
// added past the file's old end is cut off again, so the file holds only
// the records written before.
bool WriteRecord(int64_t record, const uint8_t* bytes);

// Writes `count` records (count x 512 bytes) from `record` on in one write
// and returns how many of them reached the file whole: `count`, or fewer
// when the write failed. The record that failed is put back as WriteRecord
// puts back a record cut short, so the file holds exactly the records
// before it; the records past it are never written.
int32_t WriteRecords(int64_t record, const uint8_t* bytes, int32_t count);

// Puts what was written on the medium; a failed flush is a failed write.
bool FlushRecords();

}  // namespace recovery

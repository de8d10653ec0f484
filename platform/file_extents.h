// Where a file holds data and where it has holes, as the file system tells
// it (lseek's SEEK_DATA and SEEK_HOLE): long work over a sparse image moves
// over its empty space without reading it.
#pragma once

#include <cstdint>

#include "platform/dos_files.h"

namespace platform {

enum class ExtentAnswer {
  Found,        // `at` holds the offset asked for
  NoneAfter,    // no data from the offset to the end of the file
  Unsupported,  // not a regular file, or the file system cannot say
};

// Whether the handle is a regular file (the only kind that has holes).
bool HandleIsRegularFile(FileHandle handle);

// The first offset at or after `from` where data begins.
ExtentAnswer NextDataOffset(FileHandle handle, int64_t from, int64_t& at);

// The first offset at or after `from` where a hole begins (the end of the
// file counts as one). `from` must lie inside the file.
ExtentAnswer NextHoleOffset(FileHandle handle, int64_t from, int64_t& at);

// What tells that a file changed under a cached map of its extents: its
// size and its last change, to the nanosecond.
struct FileStamp {
  bool known = false;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfHandle(FileHandle handle);

}  // namespace platform

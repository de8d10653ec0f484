// Small POSIX helpers shared by the file, drive and printer services:
// complete transfers that survive interrupted and partial calls, the
// read-only rule and the signals that would kill a failed write. Internal to platform/.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

// Reads until `count` bytes came or the end of the data. `offset` < 0 reads
// at the file position, otherwise at that offset (pread). Returns 0 or the
// errno of the call that failed; `got` counts what arrived either way.
int ReadFully(int fd, void* buffer, size_t count, off_t offset, size_t& got);

// Writes all `count` bytes (at the position, or at `offset` >= 0). Returns 0
// or the errno that stopped it; a device that accepts nothing more gives ENOSPC.
int WriteFully(int fd, const void* buffer, size_t count, off_t offset, size_t& written);

// WriteFully at `offset` >= 0 that leaves the bytes there as they were when
// it fails part of the way (a file-size limit cutting the range, a device
// that fills up): what it had written is put back from a copy read first.
// A sector is then never left half old and half new by a failed write.
int WriteFullyOrPutBack(int fd, const void* buffer, size_t count, off_t offset);

// A file that has no write permission bit is read-only for everybody, root
// included, as a DOS read-only file is; so is one access() says we may not write.
bool WritePermitted(const std::string& path, const struct stat& status);

// The kinds of file the editor and the drives may read as sectors: regular
// files and block devices. Anything else (a FIFO, a terminal) could hang.
bool IsFileOrBlockDevice(mode_t mode);

// Opens a target: a regular file or a block device, and nothing else. The
// open itself never blocks (O_NONBLOCK), and the kind is checked on the
// descriptor, so a name swapped for a FIFO after a stat() cannot hang the
// program. Returns the descriptor (blocking again), or -1 with `error` set:
// the errno of the open, or ENXIO for a file of another kind.
int OpenSectorFile(const std::string& path, int flags, int& error);

// Opens a regular file, and nothing else, for reading, under the same
// rules: never blocking, the kind checked on the descriptor.
int OpenRegularFileForReading(const std::string& path, int& error);

// Opens are made non-blocking so that a FIFO or a device never stalls them;
// the transfers that follow block as usual.
void ClearNonBlocking(int fd);

// A write to a pipe whose reader is gone (EPIPE), or past the file-size
// limit (EFBIG), must be a failed write, never the end of the program with
// the terminal left in full-screen mode. Idempotent.
void IgnoreWriteKillingSignals();

// The size of an open regular file or block device (by seeking to its end,
// the file position is kept); -1 with errno set when it cannot be told.
off_t OpenFileSize(int fd);

}  // namespace platform

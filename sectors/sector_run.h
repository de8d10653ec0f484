// Runs of consecutive sectors read with one transfer, for work that goes
// through many sectors in a row (a search, a range save). A run fills a
// caller's buffer and leaves SectorBuffer, CurrentSector and ValidBytes
// alone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace sectors {

// A run of 512 sectors (256 KiB) per read: few enough calls that the reads
// and the key poll cost nothing beside the copying, small enough that a key
// stops the work at once.
constexpr int32_t RunSectors = 512;
// The run buffer is page-aligned (the kernel copies into it far faster) and
// has a tail page that a filter may read past the last sector.
constexpr size_t RunTailBytes = 4096;

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using RunBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

// `sectors` sectors (RunSectors unless a walk reads larger runs) and the
// tail, zeroed; null when there is no memory for it (the work then goes
// sector by sector).
RunBuffer AllocateRunBuffer(int32_t sectors = RunSectors);

// Reads sectors first .. first + count - 1 into buffer (count x 512 bytes)
// and returns how many leading sectors are settled: each arrived whole, or
// is in the bad-sector set (zeros in the buffer, no bytes of the target;
// SectorKnownBad tells them, ReadableStretch how far the readable ones go).
// Sectors of the set are never read; the stretches between them are read
// with one transfer each (of at most 64 KiB on a device read direct). When
// a transfer fails on the medium, the rest of it is read sector by sector
// (each joins the set if it stays unreadable): the failed transfer counts
// as the first attempt of each, so a sector is reached at most
// 1 + ReadRetries times (twice with no retries, to tell which sectors of
// the transfer are bad). The sectors after the settled ones (the short last
// sector of a file, the end of a file that shrank, a drive that is gone, a
// key waiting) must be read one at a time with ReadSectorData, which says
// what happened to each.
int64_t ReadSectorRun(uint8_t* buffer, int64_t first, int64_t count);

// One sector by itself into buffer (512 bytes), leaving SectorBuffer alone:
// how many of its bytes arrived (fewer at the end of a file), or -1 when it
// could not be read.
int ReadLoneSector(int64_t sector, uint8_t* buffer);

}  // namespace sectors

// Writing many sectors of the target in one go, for work that changes them
// without asking about each (a global replacement): the journal records of
// the whole batch are appended and flushed first, then each sector is
// written with one write, then the target is flushed once. The journal's
// promise holds as for a single write: no sector of a batch is written
// before the records of all of them are on the medium. Nor is another
// program overruled unasked: a sector whose bytes on the target are no
// longer those it was changed from is asked about as a single write asks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sectors/sector_source.h"

namespace edit {

// One sector of a batch: what the target held there when it was read and
// what is to be written over it, `count` bytes (ValidBytes of a file, all
// 512 of a drive).
struct SectorChange {
  int64_t sector = 0;
  uint32_t count = 0;
  std::array<uint8_t, sectors::SectorSize> before{};
  std::array<uint8_t, sectors::SectorSize> after{};
};

// What became of a batch.
struct BatchResult {
  enum class End {
    Done,     // every change written, but those left alone
    Stopped,  // the user stopped the batch at change `at` (Esc at "Changed on Disk")
    Failed,   // change `at` could not be written, and the user was told why
  };
  End end = End::Done;
  size_t at = 0;  // Stopped, Failed: nothing from this change on was written
  size_t written = 0;
  // Changes not written because another program had changed their sector
  // since it was read and the user chose to keep its bytes (D), in order.
  std::vector<size_t> leftAlone;
};

// Writes the changes in their order, asking nothing unless another program
// changed a sector since it was read: then "Changed on Disk" asks whether
// to write over its bytes, leave the sector alone, or stop. Each journal
// record holds the target's bytes as they are just before the write. A
// change that cannot be written (the failure box, as WriteSector shows it)
// is left as it was and nothing after it is written; when the closing
// flush fails, none counts as written. Each change is told to the write
// observer as WriteSector tells it.
BatchResult WriteSectorBatch(const std::vector<SectorChange>& changes);

}  // namespace edit

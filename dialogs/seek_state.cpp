/*
 * Holds the texts the dialogs remember, and fits typed sector numbers and field widths to the
 * target's size.
 */
#include "dialogs/seek_state.h"

#include <algorithm>

#include "sectors/sector_source.h"
#include "view/number_text.h"

namespace dialogs {

SeekState Seek;

void ResetSeekState() {
  Seek = {};
}

int64_t SectorWithinTarget(int64_t sector) {
  if (sector > sectors::LastSector) sector = sectors::LastSector;
  return std::max(sector, int64_t{0});
}

int64_t TypedSector(const std::string& text) {
  return SectorWithinTarget(view::ParseNumber64(text));
}

int SectorFieldLength(int least) {
  return std::max(least, view::NumberDigits(sectors::LastSector));
}

int OffsetFieldLength(int least) {
  // Sectors count from 0: LastSector 9 with 512-byte sectors gives 10 * 512 - 1 = 5119, four
  // decimal digits.
  const int64_t lastByte = (sectors::LastSector + 1) * sectors::SectorSize - 1;
  return std::max(least, view::NumberDigits(lastByte));
}

}  // namespace dialogs

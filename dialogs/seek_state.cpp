#include "dialogs/seek_state.h"

#include <algorithm>

#include "sectors/sector_source.h"
#include "view/number_text.h"

namespace dialogs {

SeekState Seek;

void ResetSeekState() {
  Seek = {};
}

int32_t SectorWithinTarget(int32_t sector) {
  if (sector > sectors::LastSector) sector = sectors::LastSector;
  return std::max(sector, 0);
}

int SectorFieldLength(int least) {
  return std::max(least, view::NumberDigits(sectors::LastSector));
}

int OffsetFieldLength(int least) {
  const int64_t lastByte = (int64_t{sectors::LastSector} + 1) * sectors::SectorSize - 1;
  return std::max(least, view::NumberDigits(lastByte));
}

}  // namespace dialogs

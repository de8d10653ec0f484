/*
 * Keeps field texts for the dialogs and bounds what is typed by the size of the open target.
 */
#include "view/sector_fields.h"

#include <algorithm>

#include "sectors/sector_source.h"
#include "view/number_text.h"

namespace view {

SectorFieldsState SectorFields;

void ResetSectorFields() {
  SectorFields = {};
}

int64_t SectorWithinTarget(int64_t sector) {
  // The upper bound comes first: an empty target's LastSector of -1 is then raised to 0.
  if (sector > sectors::LastSector) sector = sectors::LastSector;
  return std::max(sector, int64_t{0});
}

int64_t TypedSector(const std::string& text) {
  return SectorWithinTarget(ParseNumber64(text));
}

int SectorFieldLength(int least) {
  return std::max(least, NumberDigits(sectors::LastSector));
}

int OffsetFieldLength(int least) {
  const int64_t lastByte = (sectors::LastSector + 1) * sectors::SectorSize - 1;
  return std::max(least, NumberDigits(lastByte));
}

}  // namespace view

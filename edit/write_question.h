// The "WRITE the Sector" question.
#pragma once

#include <cstdint>

namespace edit {

// Asks whether the sector may be written; true only for a typed Y or y.
bool ConfirmSectorWrite(int64_t sector);

}  // namespace edit

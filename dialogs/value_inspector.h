// Shift-F3 in read mode: the value inspector for the byte Shift-F4 marked
// (or a clicked byte), else the sector's first byte, until a key or a click.
#pragma once

namespace dialogs {

void InspectValues();

}  // namespace dialogs

// F2 and Shift-F2: copying the current sector, or a range of sectors, into
// the recovery file as its next records.
#pragma once

namespace recovery {

// Writes SectorBuffer as the next record and says so. With no file open it
// only runs the opening dialog; the next F2 writes the sector.
void SaveSector();

// Asks for a first and a last sector and writes each as the next record,
// then shows the sector that was current before. Sectors outside the
// target are written as zero records without being read; the first failed
// write ends the range with an error message.
void SaveRange();

}  // namespace recovery

#include "view/current_sector.h"

#include <cstdint>

#include "config/colour_scheme.h"
#include "ui/screen.h"
#include "view/feedback.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace view {
namespace {

// Where a read error is shown: the mode field, blinking in role 1 (the blink
// bit of role 1 inverted).
void ShowReadFailure(const char* text, int seconds) {
  ui::WriteAt(2, 64, static_cast<uint8_t>((config::RoleAttr(config::RoleFilename) + 128) % 256),
              text);
  ui::PauseSeconds(seconds);
}

}  // namespace

sectors::SectorRead ReadCurrentSector() {
  return ShowRead(sectors::ReadSectorData());
}

sectors::SectorRead ReadSectorAt(int64_t sector) {
  return ShowRead(sectors::ReadSectorAt(sector));
}

sectors::SectorRead ShowRead(sectors::SectorRead read) {
  if (read.status == sectors::ReadStatus::SeekFailed) ShowReadFailure("Seek Error!", 2);
  // A sector of the bad-sector set was not read: its mark says it all.
  if (read.status == sectors::ReadStatus::ReadFailed && !read.known)
    ShowReadFailure(read.fault == platform::ReadFault::DriveGone ? "Not Ready! " : "Read Error!",
                    3);
  DrawStatusLine();
  return read;
}

namespace {

void MoveTo(int64_t sector) {
  ReadSectorAt(sector);
  DrawSector();
}

}  // namespace

WorkRead ReadSectorOrHoleAt(int64_t sector, sectors::HoleCursor& cursor) {
  if (!sectors::TakeHoleSectorAt(sector, cursor)) return ReadSectorForWorkAt(sector);
  // A hole of the file holds zeros that are the file's: no read, no mark.
  sectors::Unreadable = false;
  DrawStatusLine();
  return WorkRead::Read;
}

// The comparisons also cover an empty target (LastSector -1 while
// CurrentSector is 0): every move clicks, and nothing is read at a negative
// position.
void GoFirstSector() {
  if (sectors::CurrentSector <= 0)
    Click();
  else
    MoveTo(0);
}

void GoLastSector() {
  if (sectors::CurrentSector >= sectors::LastSector)
    Click();
  else
    MoveTo(sectors::LastSector);
}

void GoNextSector() {
  if (sectors::CurrentSector >= sectors::LastSector)
    Click();
  else
    MoveTo(sectors::CurrentSector + 1);
}

void GoPreviousSector() {
  if (sectors::CurrentSector <= 0)
    Click();
  else
    MoveTo(sectors::CurrentSector - 1);
}

}  // namespace view

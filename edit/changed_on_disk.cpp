#include "edit/changed_on_disk.h"

#include <algorithm>

#include "config/colour_scheme.h"
#include "platform/target_reads.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/feedback.h"

namespace edit {

bool ReadPresentBytes(int64_t position, uint32_t count, std::vector<uint8_t>& present) {
  present.assign(count, 0);
  // A sector of the bad-sector set has no bytes to read: the zeros a read
  // of it leaves, which is all a take-back can give back.
  if (sectors::SectorKnownBad(sectors::CurrentSector)) return true;
  if (sectors::DiskMode) {
    std::vector<uint8_t> sector(sectors::SectorSize);
    if (sectors::AbsoluteRead(sector.data(), sectors::DriveNumber, 1, sectors::CurrentSector) != 0)
      return false;
    std::copy(sector.begin(), sector.begin() + count, present.begin());
    return true;
  }
  // Read as the sector source reads (direct from a device), so that a bad
  // neighbour in the same page of the cache does not fail it.
  size_t got = 0;
  return platform::ReadTargetAt(sectors::TargetFile, position, present.data(), count, got) == 0 &&
         got == count;
}

bool UnchangedSinceRead(const std::vector<uint8_t>& present) {
  return present.size() <= sectors::SectorAsRead.size() &&
         std::equal(present.begin(), present.end(), sectors::SectorAsRead.begin());
}

ChangedAnswer AskChangedOnDisk(int64_t sector) {
  using namespace config;
  const std::string mark = RoleEscape(RoleSectorDialog), back = RoleEscape(RoleFilename);
  ui::OpenWindow(9, 12, 10, 56, RoleAttr(RoleSectorDialog), 3, "Changed on Disk",
                 RoleAttr(RoleSectorDialog), true, true);
  view::Beep(1);
  ui::WriteAt(11, 16, RoleAttr(RoleFilename),
              "Sector " + std::to_string(sector) + " changed on disk since it was read:");
  ui::WriteAt(12, 16, RoleAttr(RoleFilename), "another program wrote into it.");
  ui::WriteMarked(14, 16, RoleAttr(RoleFilename),
                  "<" + mark + "W" + back + ">rite your changes over its bytes");
  ui::WriteMarked(15, 16, RoleAttr(RoleFilename),
                  "<" + mark + "D" + back + ">iscard your changes, show the disk's");
  ui::WriteMarked(16, 16, RoleAttr(RoleFilename),
                  "<" + mark + "Esc" + back + "> go on editing, nothing written:");
  ui::SetCursorShape(1);
  ui::SetCursor(16, 51);
  ui::KeyCode answer = ui::ReadKeyCode();
  ui::SetCursorShape(0);
  ui::CloseWindow();
  // Only typed letters: an extended key's low byte may look like one.
  if (answer == 'w' || answer == 'W') return ChangedAnswer::Write;
  if (answer == 'd' || answer == 'D') return ChangedAnswer::Discard;
  return ChangedAnswer::KeepEditing;
}

}  // namespace edit

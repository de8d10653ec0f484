#include "edit/changed_on_disk.h"

#include <algorithm>

#include "config/colour_scheme.h"
#include "edit/write_failure.h"
#include "platform/target_reads.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/feedback.h"

namespace edit {

std::string TargetNameRefusal() {
  switch (sectors::TargetStillNamed()) {
    case platform::NameCheck::Names:
      return "";
    case platform::NameCheck::Replaced:
      return ReplacedCause;
    case platform::NameCheck::TooLong:
      return UncheckedLongNameCause;
    case platform::NameCheck::Unknown:
      break;
  }
  return UncheckedNameCause;
}

namespace {

bool ReadPresentBytes(int64_t sector, uint32_t count, std::vector<uint8_t>& present) {
  present.assign(count, 0);
  // A sector of the bad-sector set has no bytes to read: the zeros a read
  // of it leaves, which is all a take-back can give back.
  if (sectors::SectorKnownBad(sector)) return true;
  if (sectors::DiskMode) {
    std::array<uint8_t, sectors::SectorSize> whole{};
    if (sectors::AbsoluteRead(whole.data(), sectors::DriveNumber, 1, sector) != 0) return false;
    std::copy(whole.begin(), whole.begin() + count, present.begin());
    return true;
  }
  // Read as the sector source reads (direct from a device), so that a bad
  // neighbour in the same page of the cache does not fail it.
  size_t got = 0;
  return platform::ReadTargetAt(sectors::TargetFile, sector * sectors::SectorSize, present.data(),
                                count, got) == 0 &&
         got == count;
}

bool UnchangedSinceRead(const std::vector<uint8_t>& present,
                        const std::array<uint8_t, sectors::SectorSize>& asRead) {
  return present.size() <= asRead.size() &&
         std::equal(present.begin(), present.end(), asRead.begin());
}

}  // namespace

ChangedAnswer AskChangedOnDisk(int64_t sector, ChangedWork work) {
  using namespace config;
  const bool batch = work == ChangedWork::Batch;
  // A batch asks in the middle of its work: a key typed before the
  // question showed (one that stopped the work, say) is no answer to it.
  while (batch && ui::TakeStopKey()) continue;
  const std::string mark = RoleEscape(RoleSectorDialog), back = RoleEscape(RoleFilename);
  ui::OpenWindow(9, 12, 10, 56, RoleAttr(RoleSectorDialog), 3, "Changed on Disk",
                 RoleAttr(RoleSectorDialog), true, true);
  view::Beep(1);
  ui::WriteAt(11, 16, RoleAttr(RoleFilename),
              "Sector " + std::to_string(sector) + " changed on disk since it was read:");
  ui::WriteAt(12, 16, RoleAttr(RoleFilename), "another program wrote into it.");
  ui::WriteMarked(
      14, 16, RoleAttr(RoleFilename),
      "<" + mark + "W" + back +
          (batch ? ">rite the replacement over its bytes" : ">rite your changes over its bytes"));
  ui::WriteMarked(15, 16, RoleAttr(RoleFilename),
                  "<" + mark + "D" + back +
                      (batch ? ">iscard its replacement, keep the disk's"
                             : ">iscard your changes, show the disk's"));
  ui::WriteMarked(16, 16, RoleAttr(RoleFilename),
                  "<" + mark + "Esc" + back +
                      (batch ? "> stop replacing, nothing more written:"
                             : "> go on editing, nothing written:"));
  ui::SetCursorShape(1);
  // After the colon of the last line.
  ui::SetCursor(16, batch ? 57 : 51);
  ui::KeyCode answer = ui::ReadKeyCode();
  ui::SetCursorShape(0);
  ui::CloseWindow();
  // Only typed letters: an extended key's low byte may look like one.
  if (answer == 'w' || answer == 'W') return ChangedAnswer::Write;
  if (answer == 'd' || answer == 'D') return ChangedAnswer::Discard;
  return ChangedAnswer::KeepEditing;
}

PresentBytes CheckPresentBytes(int64_t sector, uint32_t count,
                               const std::array<uint8_t, sectors::SectorSize>& expected,
                               std::vector<uint8_t>& present, ChangedWork work) {
  std::array<uint8_t, sectors::SectorSize> agreed = expected;
  bool over = false;
  for (;;) {
    if (!ReadPresentBytes(sector, count, present)) return PresentBytes::Unreadable;
    if (UnchangedSinceRead(present, agreed))
      return over ? PresentBytes::WriteOver : PresentBytes::Unchanged;
    switch (AskChangedOnDisk(sector, work)) {
      case ChangedAnswer::Write:
        over = true;
        std::copy(present.begin(), present.end(), agreed.begin());
        break;
      case ChangedAnswer::Discard:
        return PresentBytes::Discard;
      case ChangedAnswer::KeepEditing:
        return PresentBytes::KeepEditing;
    }
  }
}

}  // namespace edit

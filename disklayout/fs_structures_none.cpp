// Built without the Sleuth Kit: libblkid still names the file system, and
// every question about its structures says the library is needed.
#include "disklayout/fs_structures.h"

namespace disklayout {

bool HaveStructureLibrary() {
  return false;
}

void OpenStructures(const DiskReader&, FileSystem& fs) {
  fs.structuresKnown = false;
}

Allocation AllocationAt(const FileSystem&, int64_t) {
  return Allocation::Unknown;
}

Owner OwnerOf(const FileSystem&, int64_t, const std::function<bool(int64_t)>&) {
  Owner owner;
  owner.state = OwnerState::NeedsLibrary;
  return owner;
}

bool OwnersKnown(const FileSystem&) {
  return false;
}

void CloseStructures(FileSystem&) {}
void CloseAllStructures() {}

}  // namespace disklayout

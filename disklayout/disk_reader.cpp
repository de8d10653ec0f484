/*
 * Gives the layout code its own read-only handle on the open target. OpenTargetReader picks the
 * sector size and a twin handle of the drive or file, and AdoptReader puts both in the reader
 * along with the size. From then on the reader owns the handle, and CloseReader releases it.
 */
#include "disklayout/disk_reader.h"

#include "platform/drives.h"
#include "platform/read_only_twin.h"
#include "platform/system.h"
#include "sectors/sector_source.h"

namespace disklayout {

unsigned SectorSizeSetting(std::string& note) {
  note.clear();
  std::optional<std::string> text = platform::GetEnvironment("DEXLON_SECTOR_SIZE");
  if (!text || text->empty()) return 512;
  // The text must match exactly: "4096" is taken, while "04096" or "4K" falls through to the note
  // and 512.
  for (unsigned size : {512u, 1024u, 2048u, 4096u})
    if (*text == std::to_string(size)) return size;
  note = "DEXLON_SECTOR_SIZE unknown: 512-byte sectors taken";
  return 512;
}

bool AdoptReader(DiskReader& reader, platform::FileHandle fd, unsigned sectorSize) {
  reader = {};
  if (fd == platform::NoFile) return false;
  reader.fd = fd;
  reader.size = platform::SizeOfHandle(fd);
  reader.sectorSize = sectorSize;
  if (reader.size < 0) {
    CloseReader(reader);
    return false;
  }
  return true;
}

bool OpenTargetReader(DiskReader& reader) {
  std::string note;
  const unsigned sectorSize = SectorSizeSetting(note);
  platform::FileHandle fd = platform::NoFile;
  if (sectors::DiskMode)
    fd = platform::DriveReadOnlyTwin(sectors::DriveNumber);
  else if (sectors::TargetFile != platform::NoFile)
    fd = platform::OpenReadOnlyTwin(sectors::TargetFile);
  if (!AdoptReader(reader, fd, sectorSize)) return false;
  // The note is stored last because AdoptReader resets the whole reader.
  reader.sectorSizeNote = note;
  return true;
}

void CloseReader(DiskReader& reader) {
  if (reader.fd != platform::NoFile) platform::DosClose(reader.fd);
  // Resetting fd to NoFile makes a second close do nothing.
  reader = {};
}

uint32_t ReadBytes(const DiskReader& reader, int64_t offset, void* buffer, uint32_t count) {
  if (reader.fd == platform::NoFile || offset < 0) return 0;
  uint32_t got = 0;
  platform::DosReadAt(reader.fd, offset, buffer, count, got);
  return got;
}

}  // namespace disklayout

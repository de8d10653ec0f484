/*
 * Names the sectors a GPT occupies as regions in editor sectors. It starts from the header
 * libblkid used, adds that header and its entry array, then follows its alternate field to the
 * other header. Only the signature and the location fields are looked at here, not the checksums.
 */
#include "disklayout/gpt_areas.h"

#include <algorithm>
#include <cstring>

namespace disklayout {
namespace {

struct GptHeader {
  uint64_t myLba = 0, alternateLba = 0, entriesLba = 0;
  uint32_t entryCount = 0, entrySize = 0;
};

// Goes from the last byte down, so the bytes 80 00 00 00 give 128. A count above 8 would push
// bytes out of the value.
uint64_t Little(const uint8_t* bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// On a short read or a wrong signature the result is false and `header` keeps its old values.
bool ReadHeader(const DiskReader& reader, int64_t byte, GptHeader& header) {
  uint8_t bytes[92];
  if (ReadBytes(reader, byte, bytes, sizeof bytes) != sizeof bytes) return false;
  if (std::memcmp(bytes, "EFI PART", 8) != 0) return false;
  header.myLba = Little(bytes + 24, 8);
  header.alternateLba = Little(bytes + 32, 8);
  header.entriesLba = Little(bytes + 72, 8);
  header.entryCount = static_cast<uint32_t>(Little(bytes + 80, 4));
  header.entrySize = static_cast<uint32_t>(Little(bytes + 84, 4));
  return true;
}

// Only areas inside the disk: a damaged field names nothing.
void AddAreas(const DiskReader& reader, const GptHeader& header, bool primary, PartitionMap& map) {
  const int64_t diskSectors = reader.size / reader.sectorSize;
  const int64_t perDiskSector = reader.sectorSize / EditorSectorSize;
  // Tested before the multiplication below, which keeps the cast and the product in range.
  if (header.myLba >= static_cast<uint64_t>(diskSectors)) return;
  // Header fields count the disk's own sectors: with 4096-byte sectors, LBA 1 becomes editor
  // sectors 8 to 15.
  const int64_t at = static_cast<int64_t>(header.myLba) * perDiskSector;
  map.tableAreas.push_back({at, at + perDiskSector - 1,
                            primary ? "GPT header" : "GPT backup header",
                            primary ? "GPT hdr" : "GPT bak hdr"});
  // Widened first, since two 32-bit fields can multiply past 32 bits. 128 entries of 128 bytes
  // make 16384 bytes, or 32 editor sectors.
  const uint64_t bytes = static_cast<uint64_t>(header.entryCount) * header.entrySize;
  if (header.entriesLba >= static_cast<uint64_t>(diskSectors) || bytes == 0 ||
      bytes > static_cast<uint64_t>(reader.size))
    return;
  const int64_t first = static_cast<int64_t>(header.entriesLba) * perDiskSector;
  int64_t last =
      first + static_cast<int64_t>((bytes + EditorSectorSize - 1) / EditorSectorSize) - 1;
  last = std::min<int64_t>(last, reader.size / EditorSectorSize - 1);
  map.tableAreas.push_back({first, last,
                            primary ? "GPT partition entries" : "GPT backup partition entries",
                            primary ? "GPT ent" : "GPT bak ent"});
}

}  // namespace

void AddGptAreas(const DiskReader& reader, int64_t headerByte, PartitionMap& map) {
  map.tableAreas.push_back(
      {0, reader.sectorSize / EditorSectorSize - 1, "protective MBR", "prot MBR"});
  GptHeader used;
  if (!ReadHeader(reader, headerByte, used)) return;
  // The primary header lies at LBA 1; the header's own field tells which of the two was taken.
  const bool usedPrimary = used.myLba == 1;
  if (!usedPrimary) map.problem = "the primary GPT header is damaged: libblkid took the backup";
  AddAreas(reader, used, usedPrimary, map);
  GptHeader other;
  const int64_t otherByte = static_cast<int64_t>(used.alternateLba) * reader.sectorSize;
  // The other header counts only if it also gives its own place as the one it was read from. When
  // the backup was used, a failure here keeps the message about the primary.
  if (used.alternateLba != used.myLba && otherByte > 0 && otherByte < reader.size &&
      ReadHeader(reader, otherByte, other) && other.myLba == used.alternateLba)
    AddAreas(reader, other, !usedPrimary, map);
  else if (usedPrimary)
    map.problem = "the backup GPT header is missing or damaged";
}

}  // namespace disklayout

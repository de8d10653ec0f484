/*
 * Turns a partition's type into text for the user. GPT types are looked up by GUID and those of
 * any other table by number, each in its own fixed list. A type not listed is shown by its code or
 * GUID, so the caller gets a text in every case.
 */
#include "disklayout/partition_types.h"

#include <cctype>
#include <cstdio>

namespace disklayout {
namespace {

struct CodeName {
  int code;
  const char* name;
};

// The type bytes a user meets on PC disks.
constexpr CodeName DosTypes[] = {
    {0x01, "FAT12"},
    {0x04, "FAT16 <32M"},
    {0x05, "Extended"},
    {0x06, "FAT16"},
    {0x07, "NTFS/exFAT/HPFS"},
    {0x0b, "W95 FAT32"},
    {0x0c, "W95 FAT32 (LBA)"},
    {0x0e, "W95 FAT16 (LBA)"},
    {0x0f, "W95 Extended (LBA)"},
    {0x11, "Hidden FAT12"},
    {0x14, "Hidden FAT16 <32M"},
    {0x16, "Hidden FAT16"},
    {0x17, "Hidden NTFS"},
    {0x1b, "Hidden W95 FAT32"},
    {0x1c, "Hidden W95 FAT32 (LBA)"},
    {0x27, "Hidden NTFS WinRE"},
    {0x42, "Dynamic disk"},
    {0x82, "Linux swap"},
    {0x83, "Linux"},
    {0x85, "Linux extended"},
    {0x8e, "Linux LVM"},
    {0xa5, "FreeBSD"},
    {0xa6, "OpenBSD"},
    {0xa9, "NetBSD"},
    {0xaf, "HFS/HFS+"},
    {0xee, "GPT protective"},
    {0xef, "EFI System"},
    {0xfd, "Linux RAID"},
};

struct GuidName {
  const char* guid;
  const char* name;
};

// Write new GUIDs in lower case: the lookup lowers only the text it is given and then compares
// exactly.
constexpr GuidName GptTypes[] = {
    {"c12a7328-f81f-11d2-ba4b-00a0c93ec93b", "EFI System"},
    {"21686148-6449-6e6f-744e-656564454649", "BIOS boot"},
    {"ebd0a0a2-b9e5-4433-87c0-68b6b72699c7", "Microsoft basic data"},
    {"e3c9e316-0b5c-4db8-817d-f92df00215ae", "Microsoft reserved"},
    {"de94bba4-06d1-4d40-a16a-bfd50179d6ac", "Windows recovery"},
    {"0fc63daf-8483-4772-8e79-3d69d8477de4", "Linux filesystem"},
    {"0657fd6d-a4ab-43c4-84e5-0933c84b4f4f", "Linux swap"},
    {"e6d6d379-f507-44c2-a23c-238f2a3df928", "Linux LVM"},
    {"a19d880f-05fd-4d3b-a006-743f0f84911e", "Linux RAID"},
    {"933ac7e1-2eb4-4f13-b844-0e14e2aef915", "Linux home"},
    {"48465300-0000-11aa-aa11-00306543ecac", "Apple HFS/HFS+"},
    {"7c3457ef-0000-11aa-aa11-00306543ecac", "Apple APFS"},
};

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// For "gpt" only typeText counts and `code` is ignored; for other tables it is the reverse.
std::string PartitionTypeName(const std::string& tableType, int code, const std::string& typeText) {
  if (tableType == "gpt") {
    const std::string guid = Lowered(typeText);
    for (const GuidName& known : GptTypes)
      if (guid == known.guid) return known.name;
    // An unknown GUID is shown in the case it came in, not the lowered one.
    return typeText.empty() ? "unknown type" : "type " + typeText;
  }
  // The mask keeps the text to four characters, such as "0x0c", which fit the buffer with their
  // terminator.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", code & 0xff);
  // Code 0x83 gives "Linux (0x83)"; 0x99 is not in the list and gives "type 0x99".
  for (const CodeName& known : DosTypes)
    if (known.code == code) return std::string(known.name) + " (" + hex + ")";
  return std::string("type ") + hex;
}

}  // namespace disklayout

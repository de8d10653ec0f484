// Names for the partition type codes libblkid reports as numbers (an MBR
// entry's type byte) or as GUIDs (a GPT entry's type).
#pragma once

#include <string>

namespace disklayout {

// "W95 FAT32 (LBA) (0x0c)", "Linux filesystem"; a code without a name
// here as "type 0x42" or its GUID.
std::string PartitionTypeName(const std::string& tableType, int code, const std::string& typeText);

}  // namespace disklayout

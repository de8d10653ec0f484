// Where a named section of an ELF executable lies in its file: how the
// program finds its own configuration block to read or rewrite it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct ElfSection {
  uint64_t fileOffset = 0;
  uint64_t size = 0;
};

// Reads the section headers of the ELF file at path (32- or 64-bit, little-
// or big-endian). False when the file cannot be read, is not a regular
// file, is no ELF file, or holds no section of that name whose contents lie
// inside the file. Sizes read from the file are never trusted beyond it.
bool FindElfSection(const std::string& path, const std::string& name, ElfSection& section);

// The same on an open regular file (read with pread; the position stays).
bool FindElfSection(int fd, const std::string& name, ElfSection& section);

}  // namespace platform

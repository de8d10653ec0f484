#include "platform/elf_sections.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace platform {
namespace {

struct Reader {
  std::ifstream in;
  bool bigEndian = false;

  bool Bytes(uint64_t offset, void* out, size_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<size_t>(in.gcount()) == count;
  }

  uint64_t Value(const uint8_t* at, int width) const {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
      int k = bigEndian ? i : width - 1 - i;
      v = (v << 8) | at[k];
    }
    return v;
  }
};

// Field positions of the file header and a section header, by class.
struct Layout {
  int shoff, shoffWidth, shentsize, shnum, shstrndx;
  int nameAt, typeAt, offsetAt, sizeAt, addrWidth;
};
constexpr Layout Layout32{32, 4, 46, 48, 50, 0, 4, 16, 20, 4};
constexpr Layout Layout64{40, 8, 58, 60, 62, 0, 4, 24, 32, 8};

}  // namespace

bool FindElfSection(const std::string& path, const std::string& name, ElfSection& section) {
  Reader r;
  r.in.open(path, std::ios::binary);
  if (!r.in) return false;
  uint8_t header[64] = {};
  if (!r.Bytes(0, header, sizeof header)) return false;
  if (std::memcmp(header, ELFMAG, SELFMAG) != 0) return false;
  if (header[EI_CLASS] != ELFCLASS32 && header[EI_CLASS] != ELFCLASS64) return false;
  const Layout& l = header[EI_CLASS] == ELFCLASS64 ? Layout64 : Layout32;
  r.bigEndian = header[EI_DATA] == ELFDATA2MSB;

  uint64_t shoff = r.Value(header + l.shoff, l.shoffWidth);
  uint64_t entsize = r.Value(header + l.shentsize, 2);
  uint64_t count = r.Value(header + l.shnum, 2);
  uint64_t strndx = r.Value(header + l.shstrndx, 2);
  if (shoff == 0 || entsize < static_cast<uint64_t>(l.sizeAt + l.addrWidth) || strndx >= count)
    return false;

  std::vector<uint8_t> headers(entsize * count);
  if (!r.Bytes(shoff, headers.data(), headers.size())) return false;
  auto field = [&](uint64_t index, int at, int width) {
    return r.Value(headers.data() + index * entsize + at, width);
  };

  uint64_t namesOffset = field(strndx, l.offsetAt, l.addrWidth);
  uint64_t namesSize = field(strndx, l.sizeAt, l.addrWidth);
  std::vector<char> names(namesSize + 1, '\0');
  if (!r.Bytes(namesOffset, names.data(), namesSize)) return false;

  for (uint64_t i = 0; i < count; ++i) {
    uint64_t nameIndex = field(i, l.nameAt, 4);
    if (nameIndex >= namesSize || name != names.data() + nameIndex) continue;
    if (field(i, l.typeAt, 4) == SHT_NOBITS) return false;
    section.fileOffset = field(i, l.offsetAt, l.addrWidth);
    section.size = field(i, l.sizeAt, l.addrWidth);
    return true;
  }
  return false;
}

}  // namespace platform

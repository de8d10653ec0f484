/*
 * Finds a named section by walking an ELF file's section header table, and yields where its
 * contents lie without loading them. The overload on a descriptor does the work: it checks the
 * file header, reads the section headers and then the name table into memory, and compares names.
 * Reader handles bounds and byte order, and Layout the positions that differ between the classes,
 * so one path serves 32- and 64-bit files.
 */
#include "platform/elf_sections.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/posix_io.h"

namespace platform {
namespace {

struct Reader {
  int fd = -1;
  uint64_t fileSize = 0;
  bool bigEndian = false;

  // Only ranges that lie inside the file are read: sizes come from the
  // file itself, and a damaged or hostile header must not make the program
  // allocate or read gigabytes.
  bool Fits(uint64_t offset, uint64_t count) const {
    // Subtracting after the first test keeps the sum from wrapping: in a 1000-byte file, offset
    // 900 plus count 2^64 - 1 would wrap to 899 and seem to fit.
    return offset <= fileSize && count <= fileSize - offset;
  }

  bool Bytes(uint64_t offset, void* out, size_t count) const {
    if (!Fits(offset, count)) return false;
    size_t got = 0;
    return ReadFully(fd, out, count, static_cast<off_t>(offset), got) == 0 && got == count;
  }

  // Takes the most significant byte first in either order: the little-endian bytes 34 12 are read
  // from index 1 down and give 0x1234.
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

bool FindElfSection(int fd, const std::string& name, ElfSection& section) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  Reader r;
  r.fd = fd;
  r.fileSize = static_cast<uint64_t>(status.st_size);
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
  // An entry must reach through its size field, 24 bytes for 32-bit and 40 for 64-bit; longer ones
  // work because field steps by entsize. The last test also refuses a count of 0.
  if (shoff == 0 || entsize < static_cast<uint64_t>(l.sizeAt + l.addrWidth) || strndx >= count)
    return false;
  if (!r.Fits(shoff, entsize * count)) return false;

  std::vector<uint8_t> headers(entsize * count);
  if (!r.Bytes(shoff, headers.data(), headers.size())) return false;
  auto field = [&](uint64_t index, int at, int width) {
    return r.Value(headers.data() + index * entsize + at, width);
  };

  uint64_t namesOffset = field(strndx, l.offsetAt, l.addrWidth);
  uint64_t namesSize = field(strndx, l.sizeAt, l.addrWidth);
  if (!r.Fits(namesOffset, namesSize)) return false;
  // The extra zero byte ends the last name even when the table in the file lacks its terminator.
  std::vector<char> names(namesSize + 1, '\0');
  if (!r.Bytes(namesOffset, names.data(), namesSize)) return false;

  for (uint64_t i = 0; i < count; ++i) {
    uint64_t nameIndex = field(i, l.nameAt, 4);
    if (nameIndex >= namesSize || name != names.data() + nameIndex) continue;
    // A section of this type occupies no bytes in the file, so there is nothing to point at. The
    // first section of the name decides; later duplicates are not tried.
    if (field(i, l.typeAt, 4) == SHT_NOBITS) return false;
    section.fileOffset = field(i, l.offsetAt, l.addrWidth);
    section.size = field(i, l.sizeAt, l.addrWidth);
    return r.Fits(section.fileOffset, section.size);
  }
  return false;
}

bool FindElfSection(const std::string& path, const std::string& name, ElfSection& section) {
  int error = 0;
  int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) return false;
  bool found = FindElfSection(fd, name, section);
  close(fd);
  return found;
}

}  // namespace platform

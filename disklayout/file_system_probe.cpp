/*
 * Runs libblkid's superblock probes over a range of sectors and copies the type, version and label
 * into a FileSystem. Failures are reported as a sentence in problem, not as an error code.
 */
#include "disklayout/file_system_probe.h"

#include <blkid/blkid.h>

#include <algorithm>

namespace disklayout {
namespace {

std::string Value(blkid_probe pr, const char* name) {
  const char* data = nullptr;
  size_t length = 0;
  if (blkid_probe_lookup_value(pr, name, &data, &length) != 0 || !data) return "";
  std::string text(data, length);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

FileSystem ProbeFileSystem(const DiskReader& reader, int64_t first, int64_t last) {
  FileSystem fs;
  fs.first = first;
  fs.last = last;
  blkid_probe pr = blkid_new_probe();
  const int64_t offset = first * EditorSectorSize;
  const int64_t size = (last - first + 1) * EditorSectorSize;
  // The offset test comes first, so at least one byte of the target remains; a range reaching past
  // the target's end is cut to it.
  if (!pr || offset >= reader.size ||
      blkid_probe_set_device(pr, reader.fd, offset, std::min(size, reader.size - offset)) != 0) {
    if (pr) blkid_free_probe(pr);
    fs.problem = "libblkid could not read it";
    return fs;
  }
  blkid_probe_set_sectorsize(pr, reader.sectorSize);
  blkid_probe_enable_partitions(pr, 0);
  blkid_probe_enable_superblocks(pr, 1);
  blkid_probe_set_superblocks_flags(
      pr, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION | BLKID_SUBLKS_USAGE);
  const int found = blkid_do_safeprobe(pr);
  if (found == 0) {
    fs.type = Value(pr, "TYPE");
    fs.version = Value(pr, "VERSION");
    fs.label = Value(pr, "LABEL");
    // Signatures of other things, such as RAID members, can match too; their type is kept, and
    // problem says what they are.
    if (Value(pr, "USAGE") != "filesystem" && !fs.type.empty())
      fs.problem = "not a file system but " + Value(pr, "USAGE") + " (" + fs.type + ")";
  } else if (found == -2) {
    fs.problem = "signatures of more than one file system: none is trusted";
  } else {
    fs.problem = "no file system found (damaged or none)";
  }
  // Value has already copied the strings, which belong to the probe.
  blkid_free_probe(pr);
  return fs;
}

}  // namespace disklayout

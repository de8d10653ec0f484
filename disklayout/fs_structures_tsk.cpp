/*
 * Keeps file systems open in the Sleuth Kit and answers questions about them from the open
 * handles. Opening one turns its structures into regions in editor sectors, stores the handle in a
 * list shared by these functions, and writes its index to fs.library; later calls find the handle
 * by that index. NTFS regions come from the runs of its system files, those of other types from
 * the fsstat text and the journal's runs.
 */
#include <tsk/libtsk.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "disklayout/file_owners_tsk.h"
#include "disklayout/fs_layout_text.h"
#include "disklayout/fs_structures.h"
#include "disklayout/tsk_image_tsk.h"

namespace disklayout {
namespace {

// Indexed by FileSystem::library. Closing one file system empties its slot and leaves it in place,
// so the indices of the others stay right.
std::vector<std::unique_ptr<HeldFileSystem>> held;

// Null when fs was not opened or has been closed; the callers answer Unknown, NoFileSystem or
// false then.
HeldFileSystem* HeldFor(const FileSystem& fs) {
  if (fs.library < 0 || fs.library >= static_cast<int>(held.size())) return nullptr;
  HeldFileSystem* h = held[static_cast<size_t>(fs.library)].get();
  return h && h->fs ? h : nullptr;
}

// The library's own account of the layout (what its fsstat tool prints),
// read back as ranges of blocks.
std::string LayoutText(TSK_FS_INFO* fs) {
  // fsstat writes to a FILE*, so a temporary file takes the text and is read back from its start.
  std::FILE* out = std::tmpfile();
  if (!out) return "";
  fs->fsstat(fs, out);
  std::string text;
  std::rewind(out);
  char chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, out)) > 0) text.append(chunk, got);
  std::fclose(out);
  tsk_error_reset();
  return text;
}

// The runs of a file of the file system's own (the MFT, the journal) as
// regions.
void AddFileRegions(HeldFileSystem& h, FileSystem& fs, TSK_FS_FILE* file, const char* name,
                    const char* hint) {
  // Takes over `file` and closes it at the end. Null means the open failed: the structure is left
  // out and fs.problem stays as it was.
  if (!file) {
    tsk_error_reset();
    return;
  }
  // A resident attribute keeps its bytes inside its MFT entry and has no runs to show.
  const TSK_FS_ATTR* attr = PlausibleSize(h.fs, file) ? tsk_fs_file_attr_get(file) : nullptr;
  if (attr && (attr->flags & TSK_FS_ATTR_NONRES)) {
    for (const TSK_FS_ATTR_RUN* run = attr->nrd.run; run; run = run->next) {
      if (!UsableRun(h.fs, run)) continue;
      // Run addresses count blocks from the file system's start. With fs.first 2048 and 8 sectors
      // per block, a run of 2 blocks at block 4 covers sectors 2080 to 2095.
      const int64_t first = fs.first + static_cast<int64_t>(run->addr) * fs.blockSectors;
      const int64_t last = first + static_cast<int64_t>(run->len) * fs.blockSectors - 1;
      // A file system may claim more blocks than its partition holds.
      if (first <= fs.last) fs.regions.push_back({first, std::min(last, fs.last), name, hint});
    }
  }
  tsk_error_reset();
  tsk_fs_file_close(file);
}

// A fragmented system file gives one region per usable run, all under the same name.
void AddNtfsFiles(HeldFileSystem& h, FileSystem& fs) {
  struct SystemFile {
    const char *path, *name, *hint;
  };
  static const SystemFile files[] = {
      {"/$Boot", "boot sector ($Boot)", "NTFS boot"},
      {"/$MFT", "MFT ($MFT)", "$MFT"},
      {"/$MFTMirr", "MFT mirror ($MFTMirr)", "$MFTMirr"},
      {"/$LogFile", "journal ($LogFile)", "$LogFile"},
      {"/$Bitmap", "cluster bitmap ($Bitmap)", "$Bitmap"},
  };
  for (const SystemFile& f : files)
    AddFileRegions(h, fs, tsk_fs_file_open(h.fs, nullptr, f.path), f.name, f.hint);
}

}  // namespace

bool HaveStructureLibrary() {
  return true;
}

void OpenStructures(const DiskReader& reader, FileSystem& fs) {
  // Closing comes first because fs.library is overwritten below, and the old handle could not be
  // found without it.
  CloseStructures(fs);
  auto h = std::make_unique<HeldFileSystem>();
  h->image = OpenReaderImage(reader);
  if (!h->image) {
    fs.problem = "The Sleuth Kit cannot read the target: " + LibraryError();
    return;
  }
  h->fs = tsk_fs_open_img(h->image, fs.first * EditorSectorSize, TSK_FS_TYPE_DETECT);
  if (!h->fs) {
    fs.problem = "The Sleuth Kit cannot read its structures: " + LibraryError();
    return;  // h lets the image go
  }
  h->first = fs.first;
  // A 4096-byte block gives 8. The floor of 1 matters because AllocationAt divides by this value.
  fs.blockSectors = std::max<int64_t>(1, h->fs->block_size / EditorSectorSize);
  h->blockSize = h->fs->block_size;
  fs.structuresKnown = true;
  // NTFS's structures are its system files; its account of the layout
  // (which also leaks in this version of the library) is not needed.
  if (TSK_FS_TYPE_ISNTFS(h->fs->ftype)) {
    AddNtfsFiles(*h, fs);
  } else {
    AddLayoutRegions(LayoutText(h->fs), fs);
  }
  // Inode 0 means no journal. NTFS is left out here because its journal has already come in as
  // $LogFile.
  if (!TSK_FS_TYPE_ISNTFS(h->fs->ftype) && h->fs->journ_inum != 0) {
    AddFileRegions(*h, fs, tsk_fs_file_open_meta(h->fs, nullptr, h->fs->journ_inum), "journal",
                   "journal");
  }
  // SmallestRegionAt stops at the first region past its sector, so it needs this order.
  std::stable_sort(fs.regions.begin(), fs.regions.end(),
                   [](const Region& a, const Region& b) { return a.first < b.first; });
  // The handle joins the list only after everything has worked; an earlier return destroys it and
  // leaves fs.library at -1.
  held.push_back(std::move(h));
  fs.library = static_cast<int>(held.size()) - 1;
}

Allocation AllocationAt(const FileSystem& fs, int64_t sector) {
  HeldFileSystem* h = HeldFor(fs);
  if (!h || sector < fs.first || sector > fs.last) return Allocation::Unknown;
  const TSK_DADDR_T block = static_cast<TSK_DADDR_T>((sector - fs.first) / fs.blockSectors);
  // The library may know fewer blocks than the partition has room for; sectors past its last block
  // stay Unknown.
  if (block < h->fs->first_block || block > h->fs->last_block) return Allocation::Unknown;
  const int flags = h->fs->block_getflags(h->fs, block);
  tsk_error_reset();
  if (flags & TSK_FS_BLOCK_FLAG_ALLOC) return Allocation::Allocated;
  if (flags & TSK_FS_BLOCK_FLAG_UNALLOC) return Allocation::Free;
  return Allocation::Unknown;
}

Owner OwnerOf(const FileSystem& fs, int64_t sector, const std::function<bool(int64_t)>& goOn) {
  HeldFileSystem* h = HeldFor(fs);
  if (!h) {
    Owner none;
    none.state = OwnerState::NoFileSystem;
    return none;
  }
  return LookUpOwner(*h, sector, goOn);
}

bool OwnersKnown(const FileSystem& fs) {
  HeldFileSystem* h = HeldFor(fs);
  return h && h->walked;
}

void CloseStructures(FileSystem& fs) {
  if (fs.library >= 0 && fs.library < static_cast<int>(held.size()))
    held[static_cast<size_t>(fs.library)].reset();
  fs.library = -1;
}

// Leaves the FileSystem objects alone, so their indices go stale: drop them before opening others,
// or an old index may find a new file system.
void CloseAllStructures() {
  held.clear();
}

// The file system reads through the image, so it is closed first.
HeldFileSystem::~HeldFileSystem() {
  if (fs) tsk_fs_close(fs);
  if (image) tsk_img_close(image);
}

}  // namespace disklayout

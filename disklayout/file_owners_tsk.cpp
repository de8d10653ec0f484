/*
 * Walks the directory tree of a file system once and records which blocks the streams of its files
 * occupy. VisitName adds an entry to files and AddRuns its runs, which point back to it by index.
 * WalkFiles then sorts the runs by first block, and LookUpOwner searches them for the block
 * holding a sector. The first lookup pays for the walk; later ones reuse it unless it was stopped.
 */
#include "disklayout/file_owners_tsk.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "disklayout/disk_reader.h"
#include "disklayout/tsk_image_tsk.h"

namespace disklayout {
namespace {

// Passed through the library's callback pointer. Here seen holds the metadata addresses already
// listed, and stopped tells a stop asked for by goOn from a library failure.
struct Walk {
  HeldFileSystem* held;
  const std::function<bool(int64_t)>* goOn;
  std::unordered_set<TSK_INUM_T> seen;
  bool stopped = false;
};

}  // namespace

bool UsableRun(const TSK_FS_INFO* fs, const TSK_FS_ATTR_RUN* run) {
  if (run->len == 0 || (run->flags & (TSK_FS_ATTR_RUN_FLAG_FILLER | TSK_FS_ATTR_RUN_FLAG_SPARSE)))
    return false;
  // The address test comes first so that the subtraction can't wrap, and addr + len, which could
  // overflow, is never formed. With last_block 99, a run of 5 blocks at 95 fits and one of 6
  // doesn't.
  return run->addr <= fs->last_block && run->len <= fs->last_block - run->addr + 1;
}

bool PlausibleSize(const TSK_FS_INFO* fs, const TSK_FS_FILE* file) {
  if (!file->meta || file->meta->size < 0) return false;
  const uint64_t bytes = (fs->last_block + 1) * static_cast<uint64_t>(fs->block_size);
  return static_cast<uint64_t>(file->meta->size) <= bytes;
}

namespace {

void AddRuns(Walk& walk, TSK_FS_FILE* file, uint32_t index) {
  OwnedFile& owned = walk.held->files[index];
  // A refused file stays in files with its name and size, but has no runs to be found by.
  if (!PlausibleSize(walk.held->fs, file)) return;
  const TSK_FS_ATTR* data = tsk_fs_file_attr_get(file);
  tsk_error_reset();
  const int count = tsk_fs_file_attr_getsize(file);
  for (int i = 0; i < count; ++i) {
    const TSK_FS_ATTR* attr = tsk_fs_file_attr_get_idx(file, i);
    // Resident attributes are stored inside the file's metadata and have no block runs of their
    // own.
    if (!attr || !(attr->flags & TSK_FS_ATTR_NONRES)) continue;
    const bool isData = attr == data;
    if (isData) owned.size = attr->size;
    std::string stream;
    if (!isData)
      stream = attr->name && attr->name[0] ? attr->name : "type " + std::to_string(attr->type);
    for (const TSK_FS_ATTR_RUN* run = attr->nrd.run; run; run = run->next) {
      if (!UsableRun(walk.held->fs, run)) continue;
      walk.held->runs.push_back({run->addr, run->len, run->offset, index, isData, stream});
      if (isData && run->offset == 0) {
        owned.firstBlock = run->addr;
        owned.hasFirstBlock = true;
      }
    }
  }
  tsk_error_reset();
}

TSK_WALK_RET_ENUM VisitName(TSK_FS_FILE* file, const char* path, void* context) {
  Walk& walk = *static_cast<Walk*>(context);
  if (!file->name || !file->meta) return TSK_WALK_CONT;
  if (TSK_FS_ISDOT(file->name->name)) return TSK_WALK_CONT;
  // A file with several hard links is listed under the first name met, so its runs aren't added
  // twice.
  if (!walk.seen.insert(file->meta->addr).second) return TSK_WALK_CONT;
  OwnedFile owned;
  owned.path = std::string("/") + path + file->name->name;
  owned.size = file->meta->size;
  owned.directory = file->meta->type == TSK_FS_META_TYPE_DIR;
  walk.held->files.push_back(owned);
  AddRuns(walk, file, static_cast<uint32_t>(walk.held->files.size() - 1));
  if (!(*walk.goOn)(static_cast<int64_t>(walk.held->files.size()))) {
    walk.stopped = true;
    return TSK_WALK_STOP;
  }
  return TSK_WALK_CONT;
}

// The file system's journal has no name in any directory.
void AddJournal(Walk& walk) {
  TSK_FS_INFO* fs = walk.held->fs;
  if (fs->journ_inum == 0 || TSK_FS_TYPE_ISNTFS(fs->ftype) || walk.seen.count(fs->journ_inum))
    return;
  TSK_FS_FILE* file = tsk_fs_file_open_meta(fs, nullptr, fs->journ_inum);
  if (!file) {
    tsk_error_reset();
    return;
  }
  OwnedFile owned;
  owned.path = "(the journal, inode " + std::to_string(fs->journ_inum) + ")";
  owned.size = file->meta ? file->meta->size : 0;
  walk.held->files.push_back(owned);
  AddRuns(walk, file, static_cast<uint32_t>(walk.held->files.size() - 1));
  tsk_fs_file_close(file);
}

void WalkFiles(HeldFileSystem& h, const std::function<bool(int64_t)>& goOn) {
  h.runs.clear();
  h.files.clear();
  h.walkProblem.clear();
  Walk walk{&h, &goOn, {}, false};
  // Orphans are left out: finding them reads every inode a second time.
  const int failed = tsk_fs_dir_walk(h.fs, h.fs->root_inum,
                                     static_cast<TSK_FS_DIR_WALK_FLAG_ENUM>(
                                         TSK_FS_DIR_WALK_FLAG_ALLOC | TSK_FS_DIR_WALK_FLAG_RECURSE |
                                         TSK_FS_DIR_WALK_FLAG_NOORPHAN),
                                     VisitName, &walk);
  if (walk.stopped) {
    // A half-done walk would wrongly report blocks as belonging to no file, so it is dropped;
    // walked stays false and the next lookup starts over.
    h.runs.clear();
    h.files.clear();
    return;
  }
  // The error text is taken before AddJournal, which can reset the library's error state. What was
  // collected before the failure is kept and counts as walked.
  if (failed) h.walkProblem = LibraryError();
  AddJournal(walk);
  std::sort(h.runs.begin(), h.runs.end(),
            [](const OwnedRun& a, const OwnedRun& b) { return a.firstBlock < b.firstBlock; });
  h.walked = true;
}

}  // namespace

Owner LookUpOwner(HeldFileSystem& h, int64_t sector, const std::function<bool(int64_t)>& goOn) {
  Owner owner;
  if (!h.walked) WalkFiles(h, goOn);
  if (!h.walked) {
    owner.state = OwnerState::Stopped;
    return owner;
  }
  const int64_t sectorsPerBlock = std::max<int64_t>(1, h.blockSize / EditorSectorSize);
  const int64_t within = sector - h.first;
  const uint64_t block = static_cast<uint64_t>(within / sectorsPerBlock);
  // The run that starts last at or before the block; runs of one file
  // system do not overlap unless it is damaged, so a few before it are
  // looked at too.
  auto it = std::upper_bound(h.runs.begin(), h.runs.end(), block,
                             [](uint64_t b, const OwnedRun& r) { return b < r.firstBlock; });
  for (int back = 0; back < 64 && it != h.runs.begin(); ++back) {
    --it;
    // A run that ends before the block doesn't end the search, since an earlier, longer run may
    // still reach over it.
    if (block >= it->firstBlock + it->blocks) continue;
    const OwnedFile& file = h.files[it->file];
    owner.state = OwnerState::Found;
    owner.path = file.path;
    owner.stream = it->stream;
    owner.directory = file.directory;
    owner.fileSize = file.size;
    // With first 2048 and 4096-byte blocks, sector 2061 is 13 sectors in: block 1, sector 5 of it.
    // If the run starts at block 1 with fileBlock 10, byteFirst is 10 * 4096 + 5 * 512 = 43520.
    owner.byteFirst = static_cast<int64_t>(it->fileBlock + (block - it->firstBlock)) * h.blockSize +
                      (within % sectorsPerBlock) * EditorSectorSize;
    owner.byteLast = owner.byteFirst + EditorSectorSize - 1;
    if (file.hasFirstBlock)
      owner.firstSector = h.first + static_cast<int64_t>(file.firstBlock) * sectorsPerBlock;
    return owner;
  }
  // After a failed walk the block may belong to a file that wasn't reached, so the answer is
  // Failed, not NoFile.
  owner.state = h.walkProblem.empty() ? OwnerState::NoFile : OwnerState::Failed;
  return owner;
}

}  // namespace disklayout

// Which file holds a block: one walk of the directories from the root
// (ifind's question, answered for every block at once), kept as sorted runs
// so every later question is a lookup.
#pragma once

#include <tsk/libtsk.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "disklayout/layout_types.h"

namespace disklayout {

struct OwnedRun {
  uint64_t firstBlock = 0, blocks = 0;
  uint64_t fileBlock = 0;  // the run's first block's place in its stream
  uint32_t file = 0;       // index into HeldFileSystem::files
  bool data = true;        // the file's data, not another stream of it
  std::string stream;      // for other streams: their name
};

struct OwnedFile {
  std::string path;
  int64_t size = 0;
  uint64_t firstBlock = 0;
  bool hasFirstBlock = false;
  bool directory = false;
};

// What the library holds for one file system, and the walk kept for it.
struct HeldFileSystem {
  TSK_IMG_INFO* image = nullptr;
  TSK_FS_INFO* fs = nullptr;
  int64_t first = 0;  // the file system's first sector on the target
  uint32_t blockSize = 512;
  bool walked = false;      // runs and files are complete
  std::string walkProblem;  // why the walk ended early, or empty
  std::vector<OwnedRun> runs;
  std::vector<OwnedFile> files;
  ~HeldFileSystem();
};

// A run of real blocks inside the file system: not a hole, not a filler
// for a run not seen, not past the last block (a damaged file can claim any
// address).
bool UsableRun(const TSK_FS_INFO* fs, const TSK_FS_ATTR_RUN* run);

// Whether a file's size fits in its file system: the library lists the
// blocks of a damaged one claiming more for a very long time, with no way
// to stop it, so such a file's blocks are not asked for.
bool PlausibleSize(const TSK_FS_INFO* fs, const TSK_FS_FILE* file);

Owner LookUpOwner(HeldFileSystem& h, int64_t sector, const std::function<bool(int64_t)>& goOn);

}  // namespace disklayout

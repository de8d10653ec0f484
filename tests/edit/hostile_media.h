// Media that refuse a write, made by the tests: a file-size limit on the
// process (ulimit -f) and a small tmpfs filled to the last page.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "tests/support/fixtures.h"

namespace edit_tests {

// The process may not write past `bytes` of any file while this lives (the
// soft limit only, so it can be raised back).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit limited = saved_;
    limited.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    if (active_) setrlimit(RLIMIT_FSIZE, &saved_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return active_; }

 private:
  struct rlimit saved_ {};
  bool active_ = false;
};

// A tmpfs of 128 KiB mounted at `path` and filled up, holding a sparse file
// `sparse.img` of 64 sectors: writing into its holes needs pages the file
// system no longer has. mounted() is false where no tmpfs can be mounted
// (not root, or no right to mount).
class FullTmpfs {
 public:
  explicit FullTmpfs(std::string path) : path_(std::move(path)) {
    std::filesystem::create_directory(path_);
    mounted_ =
        testing_support::Run("mount -t tmpfs -o size=128k tmpfs '" + path_ + "' 2>/dev/null") == 0;
    if (!mounted_) return;
    testing_support::WritePatternFile(SparseFile(), 0);
    std::filesystem::resize_file(SparseFile(), 64 * 512);
    testing_support::Run("dd if=/dev/zero of='" + path_ + "/fill' bs=4k 2>/dev/null");
  }
  ~FullTmpfs() {
    if (mounted_) testing_support::Run("umount '" + path_ + "'");
  }
  FullTmpfs(const FullTmpfs&) = delete;
  FullTmpfs& operator=(const FullTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  std::string SparseFile() const { return path_ + "/sparse.img"; }

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace edit_tests

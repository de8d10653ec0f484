// Fixtures made by the tests themselves: temporary directories, files of odd
// sizes and patterns, FAT disk images made by mkfs.fat.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  // The same under `base` (for example tmpfs, for sparse files of more than
  // the 16 TiB that ext4 takes); throws when it cannot be made there.
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A working directory under `base` so deep that the absolute name of a file
// in it is longer than the system takes in one call (25 x 201 bytes: past
// PATH_MAX), made the current directory while the object lives; taken down
// (with the files and links in its deepest directory) from inside, as no
// name reaches it in one go.
class DeepDirectory {
 public:
  explicit DeepDirectory(const std::string& base);
  ~DeepDirectory();
  DeepDirectory(const DeepDirectory&) = delete;
  DeepDirectory& operator=(const DeepDirectory&) = delete;
  static constexpr int Depth = 25;
  static const std::string Part;  // the name of each of its directories

 private:
  std::string start_, base_;
};

// A sparse file of `bytes` made by truncate, in a fresh directory on tmpfs
// (/dev/shm), or the reason it cannot be made on this machine (no tmpfs
// there, or a file system that refuses the size): the test then skips.
struct HugeSparseFile {
  std::unique_ptr<TempDir> dir;
  std::string path;
  std::string whyNot;  // empty when the file exists
};
HugeSparseFile MakeHugeSparseFile(uint64_t bytes);

// Byte i of a patterned file is (i * 7 + i / 512) mod 256: every sector
// differs and every offset is recognisable.
uint8_t PatternByte(uint64_t offset);

// The patterned bytes of a file of `size`, as WritePatternFile writes them.
std::vector<uint8_t> PatternBytes(uint64_t size);

// Writes a file of `size` patterned bytes (or the given bytes).
void WritePatternFile(const std::string& path, uint64_t size);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
// Another program's write of one byte into a file, where it stands.
void Poke(const std::string& path, int64_t offset, uint8_t byte);

// Runs a shell command; returns its exit status.
int Run(const std::string& command);

// Runs `body` in a child process and fails the test when the child fails
// (its own failures are printed as usual). With `unprivileged`, a child
// running as root first becomes the user nobody, so that permissions hold
// for it as they do for a user. `fileSizeLimitBytes` caps the files the
// child may write, as `ulimit -f` does.
void RunInChild(const std::function<void()>& body, bool unprivileged,
                std::optional<uint64_t> fileSizeLimitBytes = std::nullopt);

// A FAT image made by mkfs.fat: `kilobytes` in size, FAT12/16/32 by `fatBits`
// (0: mkfs.fat chooses). Fails the test when mkfs.fat is missing or fails.
void MakeFatImage(const std::string& path, unsigned kilobytes, int fatBits = 0);

}  // namespace testing_support

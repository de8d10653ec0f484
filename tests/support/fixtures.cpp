/*
 * Makes and removes the files that tests work on, and runs commands or checks in processes of
 * their own. Patterned files take each byte from one formula, so a test can work out what belongs
 * at an offset without reading it back. Huge sparse files and FAT images are made by shell
 * commands through Run, whose exit status decides between success and failure. A temporary
 * directory owns what is put into it, so paths inside it hold only while its object lives.
 */
#include "tests/support/fixtures.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testing_support {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& base) {
  // mkdtemp replaces the six X's in place, so path_ can be set only after the call.
  std::string tmpl = base + "/dexlon-test-XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed in " + base);
  path_ = tmpl;
}

HugeSparseFile MakeHugeSparseFile(uint64_t bytes) {
  HugeSparseFile file;
  const std::string tmpfs = "/dev/shm";
  if (!std::filesystem::is_directory(tmpfs) || access(tmpfs.c_str(), W_OK) != 0) {
    file.whyNot = "no writable tmpfs at " + tmpfs + " for a sparse file of " +
                  std::to_string(bytes) + " bytes";
    return file;
  }
  file.dir = std::make_unique<TempDir>(tmpfs);
  file.path = *file.dir / "sparse";
  if (Run("truncate -s " + std::to_string(bytes) + " '" + file.path + "' 2>/dev/null") != 0) {
    file.whyNot = tmpfs + " refuses a sparse file of " + std::to_string(bytes) + " bytes";
    // Removes the directory at once. `path` keeps its text but names nothing, so callers must look
    // at whyNot first.
    file.dir.reset();
  }
  return file;
}

TempDir::~TempDir() {
  // The error code makes these calls report failures without throwing, as an exception leaving a
  // destructor would end the program.
  std::error_code ec;
  // Make read-only entries removable before removing them.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

uint8_t PatternByte(uint64_t offset) {
  // The product alone repeats every 256 bytes, so all sectors would be alike; the second term
  // shifts each by one. Offset 0 gives 0 and offset 512 gives 1.
  return static_cast<uint8_t>(offset * 7 + offset / 512);
}

std::vector<uint8_t> PatternBytes(uint64_t size) {
  std::vector<uint8_t> bytes(size);
  for (uint64_t i = 0; i < size; ++i) bytes[i] = PatternByte(i);
  return bytes;
}

void WritePatternFile(const std::string& path, uint64_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> chunk;
  chunk.reserve(65536);
  // The inner loop advances i, and the outer one only writes out chunks of up to 64 KiB. Size 0
  // leaves an empty file.
  for (uint64_t i = 0; i < size;) {
    chunk.clear();
    for (; i < size && chunk.size() < 65536; ++i)
      chunk.push_back(static_cast<char>(PatternByte(i)));
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
  ASSERT_TRUE(out.good()) << path;
}

const std::string DeepDirectory::Part(200, 'd');

DeepDirectory::DeepDirectory(const std::string& base)
    : start_(std::filesystem::current_path()), base_(base) {
  std::filesystem::current_path(base_);
  for (int i = 0; i < Depth; ++i) {
    EXPECT_EQ(mkdir(Part.c_str(), 0700), 0);
    EXPECT_EQ(chdir(Part.c_str()), 0);
  }
}

DeepDirectory::~DeepDirectory() {
  // Starts again from the base, since a test may have changed the current directory.
  std::filesystem::current_path(base_);
  for (int i = 0; i < Depth; ++i) EXPECT_EQ(chdir(Part.c_str()), 0);
  for (const auto& entry : std::filesystem::directory_iterator("."))
    std::filesystem::remove(entry.path());
  for (int i = 0; i < Depth; ++i) {
    EXPECT_EQ(chdir(".."), 0);
    rmdir(Part.c_str());
  }
  std::filesystem::current_path(start_);
}

void Poke(const std::string& path, int64_t offset, uint8_t byte) {
  // "r+b" keeps the existing content and fails if the file is missing.
  FILE* f = fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr) << path;
  fseeko(f, offset, SEEK_SET);
  fputc(byte, f);
  ASSERT_EQ(fclose(f), 0) << path;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // In one read: executables of several megabytes are read this way, and
  // byte-by-byte iteration is slow in a sanitized debug build.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The stream is opened at its end, so the position is the size. A file that cannot be opened
  // yields an empty vector, just like an empty file.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

int Run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunInChild(const std::function<void()>& body, bool unprivileged,
                std::optional<uint64_t> fileSizeLimitBytes) {
  // Output still buffered at the fork would be copied into the child and printed twice.
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t Nobody = 65534;
    if (unprivileged && geteuid() == 0) {
      // The groups must change first, because after setuid the child no longer has the right to do
      // so.
      if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(3);
    }
    if (fileSizeLimitBytes) {
      struct rlimit limit {
        *fileSizeLimitBytes, *fileSizeLimitBytes
      };
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    }
    body();
    fflush(nullptr);
    // _exit: the child must not run the parent's exit handlers a second time.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (see above)";
}

void MakeFatImage(const std::string& path, unsigned kilobytes, int fatBits) {
  std::string cmd = "mkfs.fat -C ";
  if (fatBits) cmd += "-F " + std::to_string(fatBits) + " ";
  cmd += "'" + path + "' " + std::to_string(kilobytes) + " >/dev/null 2>&1";
  // With -C, mkfs.fat refuses to write over a file that already exists.
  std::filesystem::remove(path);
  // mkfs.fat lives in /sbin, which a plain user's PATH may lack.
  ASSERT_EQ(Run("PATH=\"$PATH:/sbin:/usr/sbin\" " + cmd), 0) << cmd;
}

}  // namespace testing_support

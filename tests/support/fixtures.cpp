#include "tests/support/fixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "dexlon-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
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
  return static_cast<uint8_t>(offset * 7 + offset / 512);
}

void WritePatternFile(const std::string& path, uint64_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> chunk;
  chunk.reserve(65536);
  for (uint64_t i = 0; i < size;) {
    chunk.clear();
    for (; i < size && chunk.size() < 65536; ++i)
      chunk.push_back(static_cast<char>(PatternByte(i)));
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
  ASSERT_TRUE(out.good()) << path;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void MakeFatImage(const std::string& path, unsigned kilobytes, int fatBits) {
  std::string cmd = "mkfs.fat -C ";
  if (fatBits) cmd += "-F " + std::to_string(fatBits) + " ";
  cmd += "'" + path + "' " + std::to_string(kilobytes) + " >/dev/null 2>&1";
  std::filesystem::remove(path);
  // mkfs.fat lives in /sbin, which a plain user's PATH may lack.
  ASSERT_EQ(Run("PATH=\"$PATH:/sbin:/usr/sbin\" " + cmd), 0) << cmd;
}

}  // namespace testing_support

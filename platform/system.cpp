#include "platform/system.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace platform {
namespace {

std::optional<uint32_t> heapLimit;
std::vector<std::string> consoleLines;
std::string programPath;

}  // namespace

uint8_t DosMajorVersion() {
  return DosMajorVersionReported;
}

std::optional<std::string> GetEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

const std::string& ProgramPath() {
  return programPath;
}

void TakeProgramPath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  programPath = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

void SetProgramPath(const std::string& path) {
  programPath = path;
}

uint32_t LargestFreeBlock() {
  if (heapLimit) return *heapLimit;
  // Ordinary allocation has no meaningful largest block; report what the
  // machine has free (one system call, cheap enough for every window),
  // capped to what the program's 32-bit figures can show.
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0x7FFFFFFFu;
  unsigned long long bytes =
      (static_cast<unsigned long long>(info.freeram) + info.bufferram) * info.mem_unit;
  return bytes > 0x7FFFFFFFull ? 0x7FFFFFFFu : static_cast<uint32_t>(bytes);
}

void SetHeapLimitForTests(std::optional<uint32_t> bytes) {
  heapLimit = bytes;
}

void WriteConsoleLine(const std::string& line) {
  consoleLines.push_back(line);
}
const std::vector<std::string>& ConsoleLines() {
  return consoleLines;
}
void ClearConsoleLines() {
  consoleLines.clear();
}

void ExitProgram(int code) {
  throw ProgramExit{code};
}

}  // namespace platform

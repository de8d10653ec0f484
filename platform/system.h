// DOS services that are not files: the environment, the program's own path,
// the DOS version, memory figures, console text and the program's exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The DOS version reported by service 30h. 7: the extended 32-bit disk form
// is used and the program path is known.
constexpr uint8_t DosMajorVersionReported = 7;
uint8_t DosMajorVersion();

// The environment; nullopt when the variable is not set.
std::optional<std::string> GetEnvironment(const std::string& name);

// The running executable's full path, as TakeProgramPath found it (empty
// before that, and when it cannot be told).
const std::string& ProgramPath();

// Reads the path once, at start-up: after the file has been renamed over
// (as saving the customization does), the system names the running
// executable "PATH (deleted)".
void TakeProgramPath();

// Sets the path as start-up would have taken it (tests; empty forgets it).
void SetProgramPath(const std::string& path);

// The largest block the heap could hand out now. Tests may cap it to drive
// the out-of-memory paths.
uint32_t LargestFreeBlock();
void SetHeapLimitForTests(std::optional<uint32_t> bytes);

// Text the program writes to the console, outside full-screen mode. It
// appears in the shell after the terminal is restored.
void WriteConsoleLine(const std::string& line);
const std::vector<std::string>& ConsoleLines();
void ClearConsoleLines();

// Thrown by ExitProgram and caught where the program was started, so every
// way out unwinds through the same place and a test can read the code.
struct ProgramExit {
  int code;
};

[[noreturn]] void ExitProgram(int code);

}  // namespace platform

// The world a random session runs in: its own directory with copies of the
// fixtures (a file of odd size, an empty file, a file that reaches past a
// file-size limit, a FAT image mapped as drive A:, a read-only image as a
// file and as drive B:, /dev/full as drive F:), the journal and a copy of
// the program for the customization screen, all inside it; a printer: a
// file, one that takes everything, or one that fails.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace chaos {

struct FixtureFile {
  std::string name;  // in the working directory (or ../ro/ for the read-only one)
  std::string path;  // absolute
  bool writable = true;
};

struct World {
  std::string root;     // the session's directory; removed by the parent
  std::string workDir;  // root/rw: the working directory, where writes may go
  std::string readOnlyDir;
  std::vector<FixtureFile> targets;
  std::map<std::string, std::string> masters;  // a target's file name to its first bytes' copy
  std::map<char, std::string> drives;          // letter to path
  std::string printer;
  std::string outputDir;  // root/out: the printer's file, when it prints to one
  std::string journal;
  std::string executableCopy;  // empty when the program's executable is unknown
  // The largest file the session may write (RLIMIT_FSIZE).
  std::optional<uint64_t> fileSizeLimit;
};

// The fixtures every session copies, made once per process by real tools
// (mkfs.fat); removed when the process ends.
const std::string& MasterDirectory();

// Whether the program's executable was found for the customization screen.
bool ExecutableCopyAvailable();

// Makes the session's directory and its copies. `limitFileSizes`: the
// session runs under a file-size limit that cuts through a sector of the
// limited file and of the drive image.
// `printer` picks DEXLON_PRINTER (PrinterChoices); a file for it lies in
// a directory of its own (outputDir), which the oracle does not follow.
World MakeWorld(bool limitFileSizes, int printer);
constexpr int PrinterChoices = 5;

// In the session's process: the settings (drives, printer, journal,
// DEXLON), the file-size limit, the working directory, and the sandbox.
// Returns whether the sandbox holds (writes cannot leave the directory).
bool EnterWorld(const World& world);

// Removes the session's directory (the parent, after the session).
void RemoveWorld(const World& world);

// The names a session types at the target prompt, and at the recovery
// file's.
std::vector<std::string> TargetNamesToType();
std::vector<std::string> BadTargetNamesToType();
std::vector<std::string> RecoveryNamesToType();

}  // namespace chaos

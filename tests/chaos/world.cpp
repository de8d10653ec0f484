#include "tests/chaos/world.h"

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/fixtures.h"
#include "tests/support/sandbox.h"

namespace chaos {
namespace {

namespace fs = std::filesystem;

// The limit cuts sector 7 (bytes 3584-4095) of every file in two.
constexpr uint64_t FileSizeLimit = 4000;
// Every session is limited: a range save of millions of sectors (the program
// saves sectors past the target's end as zero records, without a way to
// stop) must not fill the machine's memory or disk.
constexpr uint64_t SafetyFileSizeLimit = 64ull << 20;

// Sizes: odd.bin ends inside its eighth sector, below the limit; limit.bin
// reaches past it.
constexpr uint64_t OddSize = 7 * 512 + 333;
constexpr uint64_t LimitedSize = 12 * 512 + 77;

// Sessions live in memory where the system has it: every confirmed write
// is flushed to the medium, and a global replacement writes many sectors.
std::string SessionParent() {
  if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path().string();
}

std::string MakeDirectory(const std::string& pattern) {
  std::string path = SessionParent() + "/" + pattern;
  if (!mkdtemp(path.data())) throw std::runtime_error("mkdtemp failed: " + path);
  return path;
}

struct Master {
  std::string dir;
  Master() {
    dir = MakeDirectory("dxm-XXXXXX");
    testing_support::WritePatternFile(dir + "/odd.bin", OddSize);
    testing_support::WriteBytes(dir + "/empty.bin", {});
    testing_support::WritePatternFile(dir + "/limit.bin", LimitedSize);
    testing_support::MakeFatImage(dir + "/floppy.img", 720, 12);
    testing_support::MakeFatImage(dir + "/ro.img", 160, 12);
    // A copy of the program for the customization screen to save into: the
    // build's own executable is never touched.
    if (const char* bin = getenv("DEXLON_TEST_BIN"); bin && access(bin, R_OK) == 0) {
      std::error_code ec;
      fs::copy_file(bin, dir + "/dexlon", ec);
      if (ec) fs::remove(dir + "/dexlon", ec);
    }
  }
  ~Master() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void Copy(const std::string& from, const std::string& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

const std::string& MasterDirectory() {
  static Master master;
  return master.dir;
}

bool ExecutableCopyAvailable() {
  return fs::exists(MasterDirectory() + "/dexlon");
}

World MakeWorld(bool limitFileSizes, int printer) {
  const std::string& master = MasterDirectory();
  World w;
  w.root = MakeDirectory("dxc-XXXXXX");
  w.workDir = w.root + "/rw";
  w.readOnlyDir = w.root + "/ro";
  fs::create_directory(w.workDir);
  fs::create_directory(w.readOnlyDir);
  for (const char* name : {"odd.bin", "empty.bin", "limit.bin", "floppy.img"}) {
    Copy(master + "/" + name, w.workDir + "/" + name);
    w.targets.push_back({name, w.workDir + "/" + name, true});
    w.masters[name] = master + "/" + name;
  }
  w.masters["ro.img"] = master + "/ro.img";
  Copy(master + "/ro.img", w.readOnlyDir + "/ro.img");
  w.targets.push_back({"../ro/ro.img", w.readOnlyDir + "/ro.img", false});
  chmod((w.readOnlyDir + "/ro.img").c_str(), 0444);
  chmod(w.readOnlyDir.c_str(), 0555);
  w.drives['A'] = w.workDir + "/floppy.img";
  w.drives['B'] = w.readOnlyDir + "/ro.img";
  w.drives['F'] = "/dev/full";
  // A device, a command that takes everything, a full device, a command
  // that fails at once.
  w.outputDir = w.root + "/out";
  fs::create_directory(w.outputDir);
  const std::string printers[PrinterChoices] = {w.outputDir + "/printer.prn", "/dev/null",
                                                "|cat >/dev/null", "/dev/full", "|exit 3"};
  w.printer = printers[printer % PrinterChoices];
  w.journal = w.workDir + "/journal";
  if (fs::exists(master + "/dexlon")) {
    // A link is enough: saving writes a new file and renames it over.
    w.executableCopy = w.workDir + "/dexlon";
    if (link((master + "/dexlon").c_str(), w.executableCopy.c_str()) != 0)
      Copy(master + "/dexlon", w.executableCopy);
  }
  w.fileSizeLimit = limitFileSizes ? FileSizeLimit : SafetyFileSizeLimit;
  return w;
}

bool EnterWorld(const World& world) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string name = std::string("DEXLON_DRIVE_") + letter;
    auto it = world.drives.find(letter);
    if (it == world.drives.end())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), it->second.c_str(), 1);
  }
  setenv("DEXLON_PRINTER", world.printer.c_str(), 1);
  setenv("DEXLON_JOURNAL", world.journal.c_str(), 1);
  setenv("XDG_STATE_HOME", (world.workDir + "/state").c_str(), 1);
  if (world.executableCopy.empty())
    unsetenv("DEXLON");
  else
    setenv("DEXLON", world.executableCopy.c_str(), 1);
  unsetenv("NO_COLOR");
  if (chdir(world.workDir.c_str()) != 0) return false;
  if (world.fileSizeLimit) {
    rlimit limit{*world.fileSizeLimit, *world.fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  return testing_support::ConfineWrites({world.workDir, world.outputDir},
                                        {"/dev/full", "/dev/null"});
}

void RemoveWorld(const World& world) {
  std::error_code ec;
  fs::permissions(world.readOnlyDir, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(world.root, ec);
}

std::vector<std::string> TargetNamesToType() {
  // The first is where most sessions start; repeats weigh the likely ones.
  return {"odd.bin",   "odd.bin",   "odd.bin",    "A:", "A:",        "a:",
          "limit.bin", "limit.bin", "floppy.img", "B:", "empty.bin", "ODD.BIN"};
}

std::vector<std::string> BadTargetNamesToType() {
  return {"../ro/ro.img", "missing.bin", "F:", "Q:", "1:", "AB:", "nodir/x.bin", "."};
}

std::vector<std::string> RecoveryNamesToType() {
  return {"rec.bin",    "rec.bin",       "rec2.bin",      "REC.BIN", "odd.bin",
          "floppy.img", "../ro/rec.bin", "nodir/rec.bin", ""};
}

}  // namespace chaos

#include "tests/chaos/session_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <sys/stat.h>

#include <filesystem>

#include "app/app_state.h"
#include "platform/keyboard.h"
#include "recovery/recovery_state.h"
#include "sectors/sector_source.h"
#include "tests/chaos/random.h"
#include "tests/chaos/session_generator.h"
#include "tests/chaos/undo_check.h"
#include "tests/chaos/world.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/sandbox.h"
#include "ui/mouse.h"

namespace chaos {
namespace {

// Real time a session may take, sanitizers included, before it counts as
// hung (the virtual clock catches a program that waits for nothing; this
// catches one that never waits at all).
unsigned WallLimitSeconds() {
  const char* s = getenv("DEXLON_CHAOS_WALL_SECONDS");
  return s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : 300;
}

// The program ended at the target prompt, where Esc ends it by design: the
// prompt's mouse zones (F10, Esc, F2) are still in force. (The screen cannot
// tell: the end clears it, and typed-ahead keys leave it never presented.)
bool EndedAtTargetPrompt() {
  return ui::HotZones[0].ZoneKey == 324 && ui::HotZones[1].ZoneKey == 27 &&
         ui::HotZones[2].ZoneKey == 316;
}

// A byte of the first target changes behind the program's back: the
// oracle's own test.
void Tamper(const World& world) {
  const std::string& path = world.targets.front().path;
  std::vector<uint8_t> bytes = testing_support::ReadBytes(path);
  if (bytes.size() > 100) bytes[100] ^= 0x5A;
  testing_support::WriteBytes(path, bytes);
}

// The regular file the program has open as its target (a file, or a
// drive's image), or empty.
std::string OpenTargetPath(const World& world) {
  std::string path;
  if (sectors::DiskMode) {
    auto it = world.drives.find(static_cast<char>('A' + sectors::DriveNumber));
    if (it != world.drives.end()) path = it->second;
  } else if (sectors::TargetFile != platform::NoFile) {
    path = sectors::TargetPath;
  }
  // Only files of the session's own directory: the rest is not its to write.
  struct stat st {};
  return !path.empty() && path.rfind(world.workDir + "/", 0) == 0 && stat(path.c_str(), &st) == 0 &&
                 S_ISREG(st.st_mode)
             ? path
             : "";
}

// Another program acts on the files, and the oracle is told what it did.
void ActAsAnotherProgram(Action::Kind kind, const World& world, WriteOracle& oracle) {
  if (kind == Action::Kind::Tamper) {
    Tamper(world);
    return;
  }
  if (kind == Action::Kind::OtherWrite || kind == Action::Kind::OtherRename) {
    const std::string path = OpenTargetPath(world);
    if (path.empty()) return;
    if (kind == Action::Kind::OtherWrite) {
      // A byte of the sector the program shows, maybe the one being edited,
      // written where it stands (a file past the size limit is not rewritten).
      struct stat st {};
      if (stat(path.c_str(), &st) != 0 || st.st_size == 0) return;
      const off_t at =
          std::min<off_t>(static_cast<off_t>(sectors::CurrentSector) * 512 + 7, st.st_size - 1);
      const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
      uint8_t byte = 0;
      const bool done =
          fd >= 0 && pread(fd, &byte, 1, at) == 1 && (byte ^= 0xA5, pwrite(fd, &byte, 1, at) == 1);
      if (fd >= 0) close(fd);
      if (done) oracle.OtherProgramWrote(path, static_cast<int64_t>(at), byte);
      return;
    }
    const std::string copy = path + ".other";
    struct stat old {};
    std::error_code ec;
    if (stat(path.c_str(), &old) != 0) return;
    std::filesystem::copy_file(path, copy, ec);
    if (ec || rename(copy.c_str(), path.c_str()) != 0) {
      std::filesystem::remove(copy, ec);
      return;
    }
    oracle.OtherProgramReplaced(path, old.st_dev, old.st_ino);
    return;
  }
  const std::string& path = recovery::Recovery.RecoveryPath;
  if (!recovery::RecoveryOpen || path.rfind(world.workDir + "/", 0) != 0) return;
  if (kind == Action::Kind::RecoveryCut) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || st.st_size == 0) return;
    const int64_t size = st.st_size / 2 + 1;
    if (truncate(path.c_str(), size) != 0) return;
    oracle.OtherProgramCutRecords(path, size);
    return;
  }
  oracle.OtherProgramRemovedRecords(path);
  unlink(path.c_str());
}

std::string ExitFault(const testing_support::RunResult& run, bool atPrompt) {
  if (run.exited) {
    // A target named on the command line that does not exist ends the
    // program before it takes a key.
    const bool notFound = run.exitCode == 1 && platform::KeysTaken() == 0 &&
                          run.consoleLines.size() == 1 &&
                          run.consoleLines[0] == "Dexlon Error:  File not found.";
    if (notFound) return "";
    if (run.exitCode != 0)
      return "exit: the program ended with code " + std::to_string(run.exitCode);
    if (!app::QuitRequested && !atPrompt)
      return "exit: the program ended (code 0) without the quit question";
    return "";
  }
  return "";
}

// The session, in the child: its verdict as lines on `out`.
[[noreturn]] void RunChild(const SessionSpec& spec, const World& world, int out, bool quiet) {
  if (quiet) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
  }
  alarm(WallLimitSeconds());
  // The first reset of a process points journals at the build tree: it
  // comes before the world's settings, which keep them in the session's.
  testing_support::ResetProgramState();
  const bool confined = EnterWorld(world);
  if (spec.needsSandbox && !confined) {
    const std::string refused = "fault setup: the sandbox did not hold; the session did not run\n";
    if (write(out, refused.data(), refused.size()) < 0) _exit(2);
    _exit(0);
  }

  WriteOracle oracle;
  for (const FixtureFile& f : world.targets) oracle.Follow(f.path, true);
  // The program's copy is a file a session may open as a target too; a
  // saved customization replaces it with a new file.
  if (!world.executableCopy.empty()) oracle.Follow(world.executableCopy, false, true);
  for (const auto& [letter, path] : world.drives) oracle.MapDrive(letter, path);
  oracle.IgnoreBeneath(world.outputDir);
  oracle.SetSessionKeys(SessionKeys(spec.session));

  platform::HeadlessHost host;
  ScriptSession(host, spec.session,
                [&](Action::Kind kind) { ActAsAnotherProgram(kind, world, oracle); });
  host.OnPresent([&] { oracle.FollowReplacements(); });
  testing_support::RunOptions options;
  options.beforeStart = [&] { InstallOracle(&oracle); };
  testing_support::RunResult run = testing_support::RunProgram(host, spec.args, options);
  InstallOracle(nullptr);

  std::string fault = ExitFault(run, EndedAtTargetPrompt());
  if (!fault.empty()) oracle.Fault(fault);
  if (host.EndedSpinning())
    oracle.Fault("hang: the program kept looking for input without ever waiting for it");
  else if (run.scriptEnded && !host.ScriptDone())
    oracle.Fault("hang: the program stopped taking input before the session's end");
  oracle.CompareWithDisk(world.workDir, {"dexlon"});
  if (oracle.Faults().empty()) {
    std::string undo = UndoFault(world, oracle);
    if (!undo.empty()) oracle.Fault(undo);
  }

  std::ostringstream text;
  const OracleCounts& c = oracle.Counts();
  const char* ending = !run.exited             ? "end"
                       : app::QuitRequested    ? "quit"
                       : EndedAtTargetPrompt() ? "prompt"
                       : run.exitCode == 1     ? "not-found"
                                               : "other";
  text << "counts " << c.written << " " << c.declined << " " << c.failed << " " << c.records << " "
       << (confined ? 1 : 0) << " " << platform::KeysTaken() << " " << ending << "\n";
  for (std::string f : oracle.Faults()) {
    // One line each: what a fault quotes may hold line ends.
    for (char& ch : f)
      if (ch == '\n') ch = ';';
    text << "fault " << f << "\n";
  }
  const std::string s = text.str();
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(out, s.data() + done, s.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  _exit(0);
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

void ParseVerdict(const std::string& text, Verdict& v) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("counts ", 0) == 0) {
      int confined = 0;
      std::istringstream fields(line.substr(7));
      fields >> v.counts.written >> v.counts.declined >> v.counts.failed >> v.counts.records >>
          confined >> v.keysTaken >> v.ending;
      v.confined = confined != 0;
    } else if (line.rfind("fault ", 0) == 0 && v.fault.empty()) {
      v.fault = line.substr(6);
    }
  }
}

}  // namespace

std::string FaultKind(const std::string& fault) {
  return fault.substr(0, fault.find(':'));
}

SessionSpec SpecFromSeed(uint64_t seed, int families) {
  GeneratorSettings settings;
  settings.families = families;
  settings.targetNames = TargetNamesToType();
  settings.badTargetNames = BadTargetNamesToType();
  settings.recoveryNames = RecoveryNamesToType();
  settings.fileSelector = testing_support::SandboxAvailable();
  settings.customization = ExecutableCopyAvailable();
  SessionSpec spec;
  spec.seed = seed;
  spec.args = GenerateArguments(seed, settings);
  const bool named = !spec.args.empty() && spec.args[0] != "/B" &&
                     std::find(settings.badTargetNames.begin(), settings.badTargetNames.end(),
                               spec.args[0]) == settings.badTargetNames.end();
  spec.session = GenerateSession(seed, settings, !named);
  // A quarter of the sessions run where files may not grow past a limit
  // that cuts a sector in two.
  spec.needsSandbox = settings.fileSelector;
  Dice world(seed ^ 0x5EED'F11E'0000'0000ull);
  spec.limitFileSizes = world.Percent(25);
  spec.printer = static_cast<int>(world.Below(PrinterChoices));
  return spec;
}

Verdict RunSession(const SessionSpec& spec, bool quiet) {
  World world = MakeWorld(spec.limitFileSizes, spec.printer);
  Verdict v;
  v.keys = SessionKeys(spec.session).size();
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    v.fault = "setup: no pipe";
    RemoveWorld(world);
    return v;
  }
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    RunChild(spec, world, pipeFds[1], quiet);
  }
  close(pipeFds[1]);
  std::string text = child > 0 ? ReadAll(pipeFds[0]) : "";
  close(pipeFds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  RemoveWorld(world);
  ParseVerdict(text, v);
  if (child < 0) {
    v.fault = "setup: no fork";
  } else if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    v.fault =
        sig == SIGALRM
            ? "hang: no end after " + std::to_string(WallLimitSeconds()) + " seconds of real time"
            : "crash: killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
  } else if (WEXITSTATUS(status) != 0) {
    v.fault = "crash: the session's process ended with code " +
              std::to_string(WEXITSTATUS(status)) + " (a sanitizer's report is above)";
  } else if (text.empty()) {
    v.fault = "crash: the session gave no verdict";
  }
  return v;
}

}  // namespace chaos

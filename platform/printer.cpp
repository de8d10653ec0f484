#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/dos_errors.h"
#include "platform/posix_io.h"
#include "platform/system.h"

extern char** environ;

namespace platform {
namespace {

constexpr char DefaultPrinterFile[] = "dexlon.prn";

struct PrinterState {
  std::string startDirectory;
  int channel = -1;    // the file, device or pipe the bytes go to
  pid_t command = -1;  // the command reading the pipe, when there is one
};

PrinterState printer;

std::string PrinterSetting() {
  std::optional<std::string> setting = GetEnvironment("DEXLON_PRINTER");
  if (setting && !setting->empty()) return *setting;
  if (printer.startDirectory.empty()) return DefaultPrinterFile;
  std::string path = printer.startDirectory;
  if (path.back() != '/') path += '/';
  return path + DefaultPrinterFile;
}

uint16_t OpenPrinterPath(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return dos::AccessDenied;
    if (!WritePermitted(path, status)) return dos::AccessDenied;
  }
  // Non-blocking only while opening: a FIFO nobody reads is "not ready".
  int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return DosCodeFromErrno(errno, true);
  ClearNonBlocking(fd);
  printer.channel = fd;
  return dos::Ok;
}

// The command runs under /bin/sh, reading the printed bytes on its standard
// input. Its output would land on the full screen, so it goes nowhere; and
// it gets the default SIGPIPE and SIGXFSZ back, which this program ignores.
uint16_t StartPrinterCommand(const std::string& text) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return DosCodeFromErrno(errno, true);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  char shell[] = "/bin/sh";
  char option[] = "-c";
  std::string commandText = text;
  char* argv[] = {shell, option, commandText.data(), nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (error != 0) {
    close(ends[1]);
    return DosCodeFromErrno(error, true);
  }
  printer.channel = ends[1];
  printer.command = pid;
  return dos::Ok;
}

// 0 when the command ran to a clean end.
int WaitForCommand(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void PrinterSetStartDirectory(const std::string& directory) {
  printer.startDirectory = directory;
}

uint16_t PrinterOpen() {
  if (PrinterIsOpen()) return dos::Ok;
  IgnoreWriteKillingSignals();
  std::string setting = PrinterSetting();
  if (setting[0] == '|') return StartPrinterCommand(setting.substr(1));
  return OpenPrinterPath(setting);
}

uint16_t PrinterWrite(const void* bytes, uint32_t count) {
  if (!PrinterIsOpen()) return dos::FileNotOpen;
  size_t written = 0;
  int error = WriteFully(printer.channel, bytes, count, -1, written);
  if (error != 0) return DosCodeFromErrno(error, true);
  return dos::Ok;
}

uint16_t PrinterClose() {
  if (!PrinterIsOpen()) return dos::Ok;
  uint16_t code = dos::Ok;
  if (close(printer.channel) != 0 && errno != EINTR) code = DosCodeFromErrno(errno, true);
  printer.channel = -1;
  if (printer.command > 0) {
    // The job is done when the command has taken all of it.
    if (WaitForCommand(printer.command) != 0 && code == dos::Ok) code = dos::DiskWriteError;
    printer.command = -1;
  }
  return code;
}

bool PrinterIsOpen() {
  return printer.channel >= 0;
}

void ResetPrinter() {
  PrinterClose();
  printer = {};
}

}  // namespace platform

#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/claimed_files.h"
#include "platform/dos_errors.h"
#include "platform/host.h"
#include "platform/posix_io.h"
#include "platform/system.h"

extern char** environ;

namespace platform {
namespace {

constexpr char DefaultPrinterFile[] = "dexlon.prn";
constexpr int DefaultPatienceMs = 10000;

struct PrinterState {
  std::string startDirectory;
  int patienceMs = DefaultPatienceMs;
  int channel = -1;  // the file, device or pipe the bytes go to (non-blocking)
  // A job whose channel took nothing for the whole patience: the printer is
  // not ready, and the job's further writes fail at once instead of each
  // waiting again.
  bool stalled = false;
  pid_t command = -1;   // the command reading the pipe, when there is one
  int commandEnd = -1;  // a descriptor that becomes readable when the command ends
  // The program's own copy of the pipe's reading end: after the command has
  // ended it tells whether the command left bytes unread.
  int commandInput = -1;
  // Commands that outlived their job. They are never killed (a spooler may
  // still be busy with the job); they are collected once they end.
  std::vector<pid_t> unreaped;
  // Why the last open refused the printer's file, or empty.
  std::string refusal;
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

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Polls until one of the descriptors is ready or the deadline passes; the
// screen is shown first, so whatever the user was told stays visible while
// the program waits. Returns poll's count (0 at the deadline).
int PollUntil(pollfd* fds, nfds_t count, int64_t deadline) {
  CurrentHost().Present();
  for (;;) {
    int64_t remaining = std::max<int64_t>(deadline - MonotonicMs(), 0);
    int ready = poll(fds, count, static_cast<int>(remaining));
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

void ReapEndedCommands() {
  std::erase_if(printer.unreaped, [](pid_t pid) {
    int status = 0;
    pid_t result = waitpid(pid, &status, WNOHANG);
    return result == pid || (result < 0 && errno != EINTR);
  });
}

// A block device, the target, the journal or the recovery file as the
// printer would be written from its byte 0 on (O_APPEND does nothing on a
// device), or appended to without the question or the record a write of
// the target has. Empty for a file the printer may be.
std::string RefusedPrinterFile(const struct stat& status, const FileIdentity& identity) {
  if (S_ISBLK(status.st_mode)) return "The printer is a block device";
  const std::optional<FileRole> role = ClaimedRole(identity);
  if (!role) return "";
  switch (*role) {
    case FileRole::Target:
      return "The printer is the file being edited";
    case FileRole::Journal:
      return "The printer is this run's write journal";
    case FileRole::RecoveryFile:
      return "The printer is the open recovery file";
  }
  return "";
}

uint16_t OpenPrinterPath(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return dos::AccessDenied;
    if (!WritePermitted(path, status)) return dos::AccessDenied;
    printer.refusal = RefusedPrinterFile(status, IdentityOfName(path));
    if (!printer.refusal.empty()) return dos::AccessDenied;
  }
  // Non-blocking for good: a FIFO nobody reads is "not ready" at the open,
  // and a device that stops taking bytes is waited for only so long.
  int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return DosCodeFromErrno(errno, true);
  // Again on the descriptor: the name may have been swapped meanwhile.
  if (fstat(fd, &status) != 0) {
    close(fd);
    return DosCodeFromErrno(errno, true);
  }
  printer.refusal = RefusedPrinterFile(status, IdentityOfHandle(fd));
  if (!printer.refusal.empty()) {
    close(fd);
    return dos::AccessDenied;
  }
  printer.channel = fd;
  return dos::Ok;
}

pid_t SpawnShell(const std::string& text, int input) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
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
  if (error != 0) {
    errno = error;
    return -1;
  }
  return pid;
}

// The command runs under /bin/sh, reading the printed bytes on its standard
// input. Its output would land on the full screen, so it goes nowhere; and
// it gets the default SIGPIPE and SIGXFSZ back, which this program ignores.
uint16_t StartPrinterCommand(const std::string& text) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return DosCodeFromErrno(errno, true);
  pid_t pid = SpawnShell(text, ends[0]);
  // The end of a child is waited for with a bound through a descriptor
  // (Linux 5.3 and later); without one the job could not be supervised.
  int end = pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1;
  if (end < 0) {
    int error = errno;
    close(ends[0]);
    close(ends[1]);  // the command, if it started, sees the end of its input
    if (pid > 0) printer.unreaped.push_back(pid);
    return DosCodeFromErrno(error, true);
  }
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  printer.channel = ends[1];
  printer.commandInput = ends[0];
  printer.command = pid;
  printer.commandEnd = end;
  return dos::Ok;
}

// Waits, within the patience, for the job's command to end. A job succeeds
// only when the command took every byte and ended with status 0.
uint16_t FinishCommand() {
  uint16_t code = dos::Ok;
  bool ended = false;
  if (!printer.stalled) {
    pollfd end{printer.commandEnd, POLLIN, 0};
    ended = PollUntil(&end, 1, MonotonicMs() + printer.patienceMs) > 0;
  }
  int status = 0;
  pid_t result = -1;
  if (ended) {
    do result = waitpid(printer.command, &status, WNOHANG);
    while (result < 0 && errno == EINTR);
  }
  if (result == printer.command) {
    int unread = 0;
    if (ioctl(printer.commandInput, FIONREAD, &unread) != 0) unread = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || unread > 0) code = dos::DiskWriteError;
  } else {
    printer.unreaped.push_back(printer.command);
    code = dos::DriveNotReady;
  }
  close(printer.commandEnd);
  close(printer.commandInput);
  printer.command = -1;
  printer.commandEnd = -1;
  printer.commandInput = -1;
  return code;
}

}  // namespace

void PrinterSetStartDirectory(const std::string& directory) {
  printer.startDirectory = directory;
}

void SetPrinterPatienceForTests(std::optional<int> milliseconds) {
  printer.patienceMs = milliseconds.value_or(DefaultPatienceMs);
}

std::string PrinterRefusal() {
  return printer.refusal;
}

uint16_t PrinterOpen() {
  printer.refusal.clear();
  ReapEndedCommands();
  if (PrinterIsOpen()) return dos::Ok;
  IgnoreWriteKillingSignals();
  std::string setting = PrinterSetting();
  if (setting[0] == '|') return StartPrinterCommand(setting.substr(1));
  return OpenPrinterPath(setting);
}

uint16_t PrinterWrite(const void* bytes, uint32_t count) {
  if (!PrinterIsOpen()) return dos::FileNotOpen;
  if (printer.stalled) return dos::DriveNotReady;
  const auto* next = static_cast<const char*>(bytes);
  size_t left = count;
  int64_t deadline = MonotonicMs() + printer.patienceMs;
  while (left > 0) {
    ssize_t n = write(printer.channel, next, left);
    if (n > 0) {
      next += n;
      left -= static_cast<size_t>(n);
      deadline = MonotonicMs() + printer.patienceMs;  // patience counts from the last byte taken
      continue;
    }
    if (n == 0) return dos::DiskWriteError;  // a device that takes nothing more
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return DosCodeFromErrno(errno, true);
    pollfd fds[2] = {{printer.channel, POLLOUT, 0}, {printer.commandEnd, POLLIN, 0}};
    int ready = PollUntil(fds, printer.commandEnd >= 0 ? 2 : 1, deadline);
    if (ready < 0) return DosCodeFromErrno(errno, true);
    if (ready == 0) {
      printer.stalled = true;
      return dos::DriveNotReady;
    }
    // The command has ended and its pipe is full: nobody takes the rest.
    if (fds[1].revents != 0 && fds[0].revents == 0) return dos::DiskWriteError;
  }
  return dos::Ok;
}

uint16_t PrinterClose() {
  if (!PrinterIsOpen()) return dos::Ok;
  uint16_t code = dos::Ok;
  if (close(printer.channel) != 0 && errno != EINTR) code = DosCodeFromErrno(errno, true);
  printer.channel = -1;
  if (printer.command > 0) {
    uint16_t finished = FinishCommand();
    if (code == dos::Ok) code = finished;
  }
  printer.stalled = false;
  ReapEndedCommands();
  return code;
}

bool PrinterIsOpen() {
  return printer.channel >= 0;
}

void ResetPrinter() {
  PrinterClose();
  // Commands still running are the machine's, not the program's: they are
  // still collected when they end.
  std::vector<pid_t> running = std::move(printer.unreaped);
  printer = {};
  printer.unreaped = std::move(running);
}

}  // namespace platform

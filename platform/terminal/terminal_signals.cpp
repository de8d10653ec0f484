#include "platform/terminal/terminal_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/posix_io.h"

namespace platform {
namespace {

constexpr int FatalSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

struct SignalState {
  struct sigaction previous[NSIG] {};
  bool taken[NSIG]{};
  int wakePipe[2] = {-1, -1};
};
SignalState signals;

// Read by the handlers: filled only while `armed` is clear.
struct RestoreState {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  char bytes[MaxRestoreBytes]{};
  size_t length = 0;
  termios modes{};
};
RestoreState restore;

volatile sig_atomic_t inFatalSignal = 0;
volatile sig_atomic_t continued = 0;

// Safe inside a handler: write() and tcsetattr() only.
void RestoreTerminal() {
  if (!restore.armed) return;
  size_t written = 0;
  WriteFully(restore.fd, restore.bytes, restore.length, -1, written);
  tcsetattr(restore.fd, TCSANOW, &restore.modes);
}

void WakeReadLoop() {
  if (signals.wakePipe[1] < 0) return;
  char byte = 1;
  ssize_t ignored = write(signals.wakePipe[1], &byte, 1);  // a full pipe is awake already
  (void)ignored;
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  if (!inFatalSignal) {
    inFatalSignal = 1;
    RestoreTerminal();
    restore.armed = 0;
  }
  // Die of the signal as if the host had never been there: the previous
  // handler (the default, or a sanitizer's) gets it.
  sigaction(sig, &signals.previous[sig], nullptr);
  // A fault raised by an instruction strikes again on return, with its
  // real context; a signal sent by someone must be sent again.
  bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE) && info && info->si_code > 0;
  if (!fault) raise(sig);
}

void OnStop(int) {
  int savedErrno = errno;
  RestoreTerminal();
  // Stop for real, as the default action does; the handler comes back once
  // the process is continued.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &mine, nullptr);
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  continued = 1;
  WakeReadLoop();
  errno = savedErrno;
}

void Take(int sig, const struct sigaction& action) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // ignored by whoever started us: leave it so
  sigaction(sig, &action, &signals.previous[sig]);
  signals.taken[sig] = true;
}

}  // namespace

void TakeTerminalSignals() {
  if (signals.wakePipe[0] < 0 && pipe2(signals.wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    signals.wakePipe[0] = signals.wakePipe[1] = -1;

  struct sigaction fatal {};
  fatal.sa_sigaction = OnFatalSignal;
  fatal.sa_flags = SA_SIGINFO;
  sigemptyset(&fatal.sa_mask);
  for (int sig : FatalSignals) Take(sig, fatal);

  // Restarting keeps file work whole; the read loop's poll() is never
  // restarted, so it still wakes.
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  stop.sa_flags = SA_RESTART;
  sigemptyset(&stop.sa_mask);
  Take(SIGTSTP, stop);
  struct sigaction cont {};
  cont.sa_handler = OnContinue;
  cont.sa_flags = SA_RESTART;
  sigemptyset(&cont.sa_mask);
  Take(SIGCONT, cont);

  // A broken pipe (a printer command that ended) or a write past the file-size
  // limit is a failed write.
  IgnoreWriteKillingSignals();
}

void GiveBackTerminalSignals() {
  for (int sig = 1; sig < NSIG; ++sig)
    if (signals.taken[sig]) {
      sigaction(sig, &signals.previous[sig], nullptr);
      signals.taken[sig] = false;
    }
  for (int& fd : signals.wakePipe)
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  continued = 0;
}

void ArmTerminalRestore(int fd, const std::string& bytes, const termios& modes) {
  DisarmTerminalRestore();
  restore.fd = fd;
  restore.length = std::min(bytes.size(), sizeof restore.bytes);
  std::memcpy(restore.bytes, bytes.data(), restore.length);
  restore.modes = modes;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  restore.armed = 1;
}

void DisarmTerminalRestore() {
  restore.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

int SignalWakeFd() {
  return signals.wakePipe[0];
}

bool TakeContinued() {
  if (signals.wakePipe[0] >= 0) {
    char drain[64];
    while (read(signals.wakePipe[0], drain, sizeof drain) > 0) {
    }
  }
  if (!continued) return false;
  continued = 0;
  return true;
}

}  // namespace platform

// The terminal host's life and input: start-up without touching the
// terminal, full-screen mode on first use, the way back on every exit
// (fatal signals included), and the read loop that turns what the terminal
// sends into BIOS keys and mouse driver reports.
#include "platform/terminal_host.h"

#include <curses.h>
#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/posix_io.h"
#include "platform/system.h"
#include "platform/terminal_host_impl.h"
#include "platform/terminfo_facts.h"

namespace platform {
namespace {

// ncurses waits this long after an Esc for the rest of a sequence, and the
// read loop as long again for a key that makes it Alt with that key.
constexpr int EscapeDelayMs = 25;
// Long work shows at most this often.
constexpr auto PollPresentInterval = std::chrono::milliseconds(33);

// xterm's mode 1002: motion is reported while a button is held.
constexpr const char* MouseMotionOn = "\033[?1002h";
constexpr const char* MouseMotionOff = "\033[?1002l";

constexpr int FatalSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

TerminalHost::Impl* activeHost = nullptr;
struct sigaction previousAction[NSIG];
bool signalTaken[NSIG];
volatile sig_atomic_t inFatalSignal = 0;

// What the host switched on beyond ncurses' own (button-motion mouse
// reports, the cursor shape), as bytes a signal handler can write.
char extrasOff[64];
size_t extrasOffLength = 0;

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

bool ValidCap(const char* cap) {
  return cap != nullptr && cap != reinterpret_cast<const char*>(-1);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  if (!inFatalSignal) {
    inFatalSignal = 1;
    TerminalHost::Impl* host = activeHost;
    if (host && host->phase == TerminalHost::Impl::Phase::Active) {
      host->phase = TerminalHost::Impl::Phase::Left;
      WriteAll(host->outputFd, extrasOff, extrasOffLength);
      endwin();
    }
  }
  // Die of the signal as if the host had never been there: the previous
  // handler (the default, or a sanitizer's) gets it.
  sigaction(sig, &previousAction[sig], nullptr);
  // A fault raised by an instruction strikes again on return, with its
  // real context; a signal sent by someone must be sent again.
  bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE) && info && info->si_code > 0;
  if (!fault) raise(sig);
}

void TakeFatalSignals() {
  for (int sig : FatalSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // ignored by whoever started us: leave it so
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, &previousAction[sig]);
    signalTaken[sig] = true;
  }
  // A broken pipe (a printer command that ended) or a write past the file-size
  // limit is a failed write.
  IgnoreWriteKillingSignals();
}

void GiveBackFatalSignals() {
  for (int sig : FatalSignals)
    if (signalTaken[sig]) {
      sigaction(sig, &previousAction[sig], nullptr);
      signalTaken[sig] = false;
    }
}

bool IsUtf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool MouseTurnedOff() {
  const char* setting = std::getenv("DEXLON_MOUSE");
  return setting && std::strcmp(setting, "0") == 0;
}

bool XtermLike(const std::string& term) {
  for (const char* family :
       {"xterm", "tmux", "screen", "rxvt", "vte", "foot", "alacritty", "kitty"})
    if (term.rfind(family, 0) == 0) return true;
  return false;
}

}  // namespace

TerminalHost::TerminalHost() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  // Only the character type: numbers in texts stay as the program writes them.
  setlocale(LC_CTYPE, "");
  if (!IsUtf8Locale()) setlocale(LC_CTYPE, "C.UTF-8");
  const char* term = std::getenv("TERM");
  s.term = term ? term : "";
  const char* noColor = std::getenv("NO_COLOR");
  s.noColor = noColor && *noColor;
  TerminfoFacts facts = ReadTerminfoFacts();
  s.colours = facts.colours;
  s.mouseAvailable = facts.found && (facts.mouseReports || XtermLike(s.term)) && !MouseTurnedOff();
  s.decoder.layout = LayoutForTerminal(s.term);
  activeHost = &s;
  TakeFatalSignals();
}

TerminalHost::~TerminalHost() {
  Leave();
  GiveBackFatalSignals();
  if (impl_->screen) delscreen(impl_->screen);
  if (impl_->tty) std::fclose(impl_->tty);
  activeHost = nullptr;
}

uint8_t TerminalHost::VideoModeForTerminal() const {
  return impl_->noColor || impl_->colours < 8 ? MonoVideoMode : ColourVideoMode;
}

bool TerminalHost::MouseAvailable() {
  return impl_->mouseAvailable;
}

void TerminalHost::Impl::Activate() {
  if (phase == Phase::Active) return;
  if (phase == Phase::Left) {
    // Back after Leave: ncurses resumes at the next update.
    phase = Phase::Active;
    shadowValid = false;
    cursorVisibility = cursorShape = -1;
    if (mouseAvailable) ownOutput += MouseMotionOn;
    clearok(curscr, TRUE);
    return;
  }
  FILE* in = stdin;
  FILE* out = stdout;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    tty = std::fopen("/dev/tty", "r+");
    if (tty) in = out = tty;
  }
  if (!isatty(fileno(in)) || !isatty(fileno(out))) {
    WriteConsoleLine("Dexlon Error: no terminal to show the screen on.");
    ExitProgram(1);
  }
  std::fflush(stdout);
  screen = newterm(nullptr, out, in);
  if (!screen) {
    WriteConsoleLine("Dexlon Error: the terminal cannot show a full screen (TERM=" + term + ").");
    ExitProgram(1);
  }
  set_term(screen);
  inputFd = fileno(in);
  outputFd = fileno(out);
  // Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-Z, Ctrl-\ are keys, not signals or flow
  // control; Enter is 13.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(EscapeDelayMs);
  for (const KeyBinding& b : ExtraKeyBindings()) define_key(b.sequence.c_str(), b.code);
  const char* ss = tigetstr("Ss");
  const char* se = tigetstr("Se");
  if (ValidCap(ss) && ValidCap(se)) {
    cursorShapeCap = ss;
    cursorResetCap = se;
  }
  std::string off;
  if (mouseAvailable) {
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    // Motion is reported while a button is held (xterm's mode 1002), so a
    // held button follows the pointer; free motion would wake the program
    // for nothing.
    ownOutput += MouseMotionOn;
    off += MouseMotionOff;
  }
  off += cursorResetCap;
  extrasOffLength = std::min(off.size(), sizeof extrasOff);
  std::memcpy(extrasOff, off.data(), extrasOffLength);
  SetUpDrawing();
  phase = Phase::Active;
  UpdateLayout();
}

void TerminalHost::Impl::Deactivate() {
  if (phase != Phase::Active) return;
  phase = Phase::Left;
  ownOutput.clear();
  WriteAll(outputFd, extrasOff, extrasOffLength);
  endwin();
}

void TerminalHost::Impl::FlushOwnOutput() {
  if (ownOutput.empty()) return;
  WriteAll(outputFd, ownOutput.data(), ownOutput.size());
  ownOutput.clear();
}

void TerminalHost::Leave() {
  impl_->Deactivate();
}

void TerminalHost::Present() {
  impl_->Present();
}

TerminalHost::Impl::Read TerminalHost::Impl::ReadItem(int waitMs, TerminalInput& item) {
  // ncurses may hold input already read from the terminal (the rest of a
  // sequence it did not match): ask it first, without waiting.
  wtimeout(stdscr, 0);
  wint_t code = 0;
  int kind = wget_wch(stdscr, &code);
  if (kind != ERR) {
    emptyReads = 0;
    item = {kind == KEY_CODE_YES, static_cast<int32_t>(code)};
    return Read::Item;
  }
  if (waitMs == 0) return Read::Nothing;
  // Then block on the terminal itself: the program is idle while the user is.
  pollfd p{inputFd, POLLIN, 0};
  int n = poll(&p, 1, waitMs);
  if (n == 0) return Read::Nothing;
  if (n < 0) return errno == EINTR ? Read::Interrupted : Read::Nothing;
  if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN)) TerminalGone();
  kind = wget_wch(stdscr, &code);
  if (kind != ERR) {
    emptyReads = 0;
    item = {kind == KEY_CODE_YES, static_cast<int32_t>(code)};
    return Read::Item;
  }
  // Readable, yet nothing came: the start of a character still on its way,
  // or the end of the terminal's input, which would be readable forever.
  int pending = 0;
  bool empty = ioctl(inputFd, FIONREAD, &pending) != 0 || pending == 0;
  if (empty && ++emptyReads >= 3) TerminalGone();
  return Read::Interrupted;
}

void TerminalHost::Impl::TerminalGone() {
  // The terminal hung up: end as a hang-up ends a terminal program, even
  // where whoever started us ignores hang-ups.
  Deactivate();
  raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

bool TerminalHost::Impl::HandleMouse() {
  MEVENT event{};
  if (getmouse(&event) != OK) return false;
  uint16_t before = MouseDriver.buttons;
  if (tooSmall) {
    // Nothing to click on; only let go of a button held from before.
    if (before == 0) return false;
    ReportMouse(0, MouseDriver.y / 8, MouseDriver.x / 8);
    return true;
  }
  MouseUpdates u = TranslateMouseEvent(before, event.bstate, event.y, event.x, top, left);
  if (!u.first.report) return false;
  ReportMouse(u.first.buttons, u.first.row0, u.first.col0);
  pendingRelease = u.second;
  return true;
}

void TerminalHost::Impl::HandleWhileTooSmall(TerminalInput item) {
  // Keys typed at a screen nobody can see are dropped, all but the one the
  // notice offers.
  decoder.escapePending = false;
  if (!item.functionKey && item.code == 0x03) {
    WriteConsoleLine("Dexlon: stopped; the terminal was smaller than 80 x 25.");
    ExitProgram(1);
  }
}

bool TerminalHost::Impl::Pump(int timeoutMs, bool justLooking) {
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  // Keys that waited for room come first; then whatever the terminal has.
  bool delivered = MoveHeldKeys(heldKeys);
  std::vector<KeyPress> keys;
  auto flushEscape = [&] {
    keys.clear();
    DecodeEscapeTimeout(decoder, keys);
    for (KeyPress k : keys) DeliverOrHoldKey(heldKeys, k);
    if (!keys.empty()) delivered = true;
  };
  // The release of a click read in one piece waits for a call that waits:
  // a program that polls for keys between looks at the buttons would
  // otherwise never see them down.
  if (pendingRelease.report && !justLooking) {
    pendingRelease.report = false;
    ReportMouse(pendingRelease.buttons, pendingRelease.row0, pendingRelease.col0);
    return true;
  }
  for (;;) {
    int wait = 0;
    if (decoder.escapePending) {
      wait = EscapeDelayMs;
    } else if (!delivered) {
      if (timeoutMs < 0) {
        wait = -1;
      } else {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        wait = static_cast<int>(std::max<int64_t>(0, left.count()));
      }
    }
    TerminalInput item;
    Read r = ReadItem(wait, item);
    if (r == Read::Interrupted) continue;
    if (r == Read::Nothing) {
      if (decoder.escapePending) {
        flushEscape();
        continue;
      }
      return delivered;
    }
    if (item.functionKey && item.code == KEY_RESIZE) {
      UpdateLayout();
      Present();
      continue;
    }
    if (item.functionKey && item.code == KEY_MOUSE) {
      flushEscape();
      // One report a call: a press and its release must reach a program
      // that looks at the buttons in between.
      if (HandleMouse()) return true;
      continue;
    }
    if (tooSmall) {
      HandleWhileTooSmall(item);
      continue;
    }
    keys.clear();
    DecodeInput(decoder, item, keys);
    for (KeyPress k : keys) DeliverOrHoldKey(heldKeys, k);
    if (!keys.empty()) delivered = true;
  }
}

bool TerminalHost::WaitForInput(int timeoutMs) {
  impl_->Present();
  return impl_->Pump(timeoutMs, false);
}

void TerminalHost::PollInput() {
  Impl& s = *impl_;
  if (s.phase != Impl::Phase::Active || SteadyClock::now() - s.lastPresent >= PollPresentInterval)
    s.Present();
  s.Pump(0, true);
}

uint32_t TerminalHost::MillisecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                               now.tv_nsec / 1000000);
}

void TerminalHost::Tone(unsigned /*frequency*/, unsigned milliseconds) {
  Impl& s = *impl_;
  if (s.phase == Impl::Phase::Active) {
    s.Present();
    // The bell cannot play a pitch or a length; a short click is better
    // left silent than turned into a full bell.
    if (milliseconds >= 100) beep();
  }
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace platform

// The terminal host's life: start-up without touching the terminal,
// full-screen mode on first use, the way back on every exit (fatal signals
// and stops included), the bell and the clock.
#include "platform/terminal/terminal_host.h"

#include <curses.h>
#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/keyboard.h"
#include "platform/posix_io.h"
#include "platform/system.h"
#include "platform/terminal/terminal_host_impl.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminfo_facts.h"

namespace platform {
namespace {

// xterm's mode 1002: motion is reported while a button is held.
constexpr const char* MouseMotionOn = "\033[?1002h";
constexpr const char* MouseMotionOff = "\033[?1002l";
// ncurses' own mouse reports, where terminfo does not say how they end (XM).
constexpr const char* MouseReportsOff = "\033[?1000l";
// Ends a synchronized frame (one a signal cut short).
constexpr const char* SyncEnd = "\033[?2026l";

bool IsUtf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool Setting(const char* name, const char* value) {
  const char* setting = std::getenv(name);
  return setting && std::strcmp(setting, value) == 0;
}

// GNU screen, once an application asks for mouse reports, holds a lone Esc
// until the next key comes and sends the two together (whichever mouse
// mode is asked for, in whatever order, whatever screen's own settings):
// Esc would never reach the quit question. So the mouse stays off there
// unless DEXLON_MOUSE=1 asks for it. (TMUX does not tell a tmux inside
// screen from a screen inside tmux: both set it and STY.)
bool UnderGnuScreen(const std::string& term) {
  const char* sty = std::getenv("STY");
  return term.rfind("screen", 0) == 0 && sty && *sty;
}

bool XtermLike(const std::string& term) {
  for (const char* family :
       {"xterm", "tmux", "screen", "rxvt", "vte", "foot", "alacritty", "kitty"})
    if (term.rfind(family, 0) == 0) return true;
  return false;
}

void WaitMilliseconds(unsigned milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace

int EscapeDelayFromSetting(const char* setting) {
  if (!setting || !*setting || std::strlen(setting) > 5) return DefaultEscapeDelayMs;
  int value = 0;
  for (const char* c = setting; *c; ++c) {
    if (*c < '0' || *c > '9') return DefaultEscapeDelayMs;
    value = value * 10 + (*c - '0');
  }
  return value <= LongestEscapeDelayMs ? value : DefaultEscapeDelayMs;
}

TerminalHost::TerminalHost() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  // Only the character type: numbers in texts stay as the program writes them.
  setlocale(LC_CTYPE, "");
  // A terminal in a locale of another character set (LANG=C on a rescue
  // system) shows UTF-8 as several wrong characters each: glyphs are drawn
  // from its line-drawing set and ASCII there, unless DEXLON_UTF8=1 says the
  // terminal is UTF-8 whatever the locale.
  s.utf8Output = Setting("DEXLON_UTF8", "1") || (IsUtf8Locale() && !Setting("DEXLON_UTF8", "0"));
  if (!IsUtf8Locale()) setlocale(LC_CTYPE, "C.UTF-8");
  const char* term = std::getenv("TERM");
  s.term = term ? term : "";
  const char* noColor = std::getenv("NO_COLOR");
  s.noColor = noColor && *noColor;
  TerminfoFacts facts = ReadTerminfoFacts();
  s.colours = facts.colours;
  s.cursorAddressing = facts.cursorAddressing;
  s.mouseOffUnderScreen = UnderGnuScreen(s.term) && !Setting("DEXLON_MOUSE", "1");
  s.mouseAvailable = facts.found && (facts.mouseReports || XtermLike(s.term)) &&
                     !Setting("DEXLON_MOUSE", "0") && !s.mouseOffUnderScreen;
  // GNU screen passes on the outer terminal's keys as they come and knows
  // twelve function keys: rxvt's Shift-F1 and Shift-F2 arrive as its F11 and
  // F12 (which no command takes), xterm's modified keys as bound forms.
  s.decoder.layout = UnderGnuScreen(s.term) ? FunctionKeyLayout::LinuxConsole
                                            : LayoutForTerminal(s.term, facts.shiftF3);
  s.escapeDelayMs = EscapeDelayFromSetting(std::getenv("ESCDELAY"));
  // Before ncurses starts, so that it leaves the stop and the fatal signals
  // to the host.
  TakeTerminalSignals();
}

TerminalHost::~TerminalHost() {
  Leave();
  GiveBackTerminalSignals();
  if (impl_->screen) delscreen(impl_->screen);
  if (impl_->tty) std::fclose(impl_->tty);
}

uint8_t TerminalHost::VideoModeForTerminal() const {
  return impl_->noColor || impl_->colours < 8 ? MonoVideoMode : ColourVideoMode;
}

bool TerminalHost::MouseAvailable() {
  return impl_->mouseAvailable;
}

std::string TerminalHost::GlyphsInUse() {
  return impl_->utf8Output ? "Glyphs: UTF-8" : "Glyphs: line-drawing set and ASCII";
}

std::string TerminalHost::MouseNote() {
  return impl_->mouseOffUnderScreen ? "Mouse: off in screen; DEXLON_MOUSE=1" : "";
}

std::string TerminalHost::Impl::RestoreBytes() const {
  // What endwin() would send, and the host's own modes undone.
  std::string bytes;
  if (syncOutput) bytes += SyncEnd;
  bytes += ownOff;
  if (mouseAvailable) {
    std::string xm = TerminfoString("XM");
    bytes += xm.empty() ? std::string(MouseReportsOff) : std::string(tiparm(xm.c_str(), 0));
  }
  bytes += TerminfoString("rmkx");
  bytes += alternateScreen ? TerminfoString("rmcup") : clearCap;
  return bytes;
}

void TerminalHost::Impl::Activate() {
  if (phase == Phase::Active) return;
  if (phase == Phase::Left) {
    // Back after Leave or a stop: ncurses resumes at the next update with
    // every mode it set, the host's own follow, and every cell is drawn anew.
    phase = Phase::Active;
    if (mouseAvailable) ownOutput += MouseMotionOn;
    ownOutput += pasteOn;
    ArmTerminalRestore(outputFd, RestoreBytes(), shellModes);
    UpdateLayout();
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
  // A terminal that cannot place the cursor (TERM=dumb) would show the
  // screen as one garbled line.
  if (cursorAddressing) {
    std::fflush(stdout);
    tcgetattr(fileno(out), &shellModes);
    screen = newterm(nullptr, out, in);
  }
  if (!screen) {
    WriteConsoleLine("Dexlon Error: the terminal cannot show a full screen (TERM=" + term + ").");
    ExitProgram(1);
  }
  set_term(screen);
  inputFd = fileno(in);
  outputFd = fileno(out);
  std::string ss = TerminfoString("Ss");
  std::string se = TerminfoString("Se");
  if (!ss.empty() && !se.empty()) {
    cursorShapeCap = ss;
    // Se names one shape of its own (xterm's description: the steady
    // block), not the one the user had; DECSCUSR 0 puts back the
    // terminal's own default, where Ss is DECSCUSR.
    std::string decscusr0 = WithoutPadding(tiparm(ss.c_str(), 0));
    cursorResetCap = decscusr0 == "\033[0 q" ? decscusr0 : se;
  }
  alternateScreen = !TerminfoString("smcup").empty();
  clearCap = TerminfoString("clear");
  // The xterm family ignores a mode it does not know, so frames can be
  // bracketed there even where the terminal does not say it holds them.
  syncOutput = !TerminfoString("Sync").empty() || XtermLike(term);
  SetUpDrawing();
  strings.wholeFrames = syncOutput;
  if (mouseAvailable) ownOff += MouseMotionOff;
  // ncurses never drew, so it would leave the last colours in force, and
  // the cursor as the host last set it.
  ownOff += colourPalette == TerminalPalette::Monochrome
                ? strings.sgr0
                : JoinSgr({strings.sgr0, strings.originalColours});
  ownOff += TerminfoString("cnorm") + cursorResetCap;
  pasteOn = TerminfoString("BE");
  pasteOff = TerminfoString("BD");
  if ((pasteOn.empty() || pasteOff.empty()) && XtermLike(term)) {
    pasteOn = BracketedPasteOn;
    pasteOff = BracketedPasteOff;
  }
  ownOff += pasteOff;
  ownOutput += pasteOn;
  // From here on a signal gives the terminal back.
  ArmTerminalRestore(outputFd, RestoreBytes(), shellModes);
  // Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-Z, Ctrl-\ are keys, not signals or flow
  // control; Enter is 13. (No meta(): its smm would make xterm send Alt
  // with a key as the key's eighth bit instead of an Esc before it.)
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(escapeDelayMs);
  for (const KeyBinding& b : ExtraKeyBindings()) define_key(b.sequence.c_str(), b.code);
  for (const TerminfoKey& k : TerminfoKeyBindings()) {
    const std::string sequence = TerminfoString(k.capability);
    if (!sequence.empty()) define_key(sequence.c_str(), k.code);
  }
  if (mouseAvailable) {
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    // Motion is reported while a button is held (xterm's mode 1002), so a
    // held button follows the pointer; free motion would wake the program
    // for nothing.
    ownOutput += MouseMotionOn;
  }
  phase = Phase::Active;
  UpdateLayout();
}

void TerminalHost::Impl::Deactivate() {
  if (phase != Phase::Active) return;
  DisarmTerminalRestore();
  phase = Phase::Left;
  ownOutput.clear();
  WriteToTerminal(ownOff);
  endwin();
  // Without a screen of its own for the program, the terminal would keep
  // the last frame under the shell's prompt.
  if (!alternateScreen) WriteToTerminal(clearCap);
}

void TerminalHost::Impl::ResumeIfContinued() {
  if (!TakeContinued() || phase != Phase::Active) return;
  // Stopped, the shell had the terminal: its modes, its text on the screen,
  // perhaps the shell's own screen. Leave and come back as after Leave.
  Deactivate();
  Activate();
  Present();
}

void TerminalHost::Impl::WriteToTerminal(const std::string& bytes) {
  size_t written = 0;
  WriteFully(outputFd, bytes.data(), bytes.size(), -1, written);
}

void TerminalHost::Leave() {
  impl_->Deactivate();
}

void TerminalHost::Present() {
  impl_->Present();
}

bool TerminalHost::WaitForInput(int timeoutMs) {
  impl_->Present();
  return impl_->Pump(timeoutMs, false);
}

bool TerminalHost::PresentIfDue() {
  Impl& s = *impl_;
  if (s.phase == Impl::Phase::Active &&
      SteadyClock::now() - s.lastPresent < std::chrono::milliseconds(PresentIntervalMs))
    return false;
  s.Present();
  return true;
}

void TerminalHost::PollInput() {
  PresentIfDue();
  impl_->Pump(0, true);
}

uint32_t TerminalHost::MillisecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                               now.tv_nsec / 1000000);
}

void TerminalHost::Impl::RingBell() {
  // Straight to the terminal: a tone rings before the screen is first
  // shown (a message at start-up) and after it is given back, too.
  if (phase == Phase::Active) {
    Present();
    WriteToTerminal("\a");
    return;
  }
  std::fflush(stdout);
  int fd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : isatty(STDERR_FILENO) ? STDERR_FILENO : -1;
  size_t written = 0;
  if (fd >= 0) WriteFully(fd, "\a", 1, -1, written);
}

void TerminalHost::Impl::WaitOutTone(unsigned milliseconds) {
  // Keys typed meanwhile cut the tone short: the program never sleeps while
  // keys wait for it.
  if (phase != Phase::Active) {
    WaitMilliseconds(milliseconds);
    return;
  }
  auto end = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
  while (QueuedKeys() == 0 && heldKeys.keys.empty()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now());
    if (left.count() <= 0) return;
    Pump(static_cast<int>(left.count()), false);
  }
}

void TerminalHost::Tone(unsigned /*frequency*/, unsigned milliseconds) {
  // The bell has no pitch and no length: a tone too short to be worth a
  // full bell sounds nothing and takes no time.
  if (milliseconds < AudibleToneMs) return;
  impl_->RingBell();
  impl_->WaitOutTone(milliseconds);
}

}  // namespace platform

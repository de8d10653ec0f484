// The terminal host's read loop: what the terminal sends, turned into BIOS
// keys and mouse driver reports; the program idle in poll() meanwhile.
#include <curses.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/terminal/terminal_host_impl.h"
#include "platform/terminal/terminal_signals.h"

namespace platform {
namespace {

// The rest of a UTF-8 character may come in a later read, as the rest of
// an escape sequence may. Nothing is held back while it is awaited (unlike
// an Esc, which could be a key of its own), so it may take its time, as on
// a slow link; only a start left alone longer than this is dropped.
constexpr auto CharacterRestDelay = std::chrono::milliseconds(500);

}  // namespace

TerminalHost::Impl::Read TerminalHost::Impl::TakeItem(TerminalInput& item) {
  wtimeout(stdscr, 0);
  int code = wgetch(stdscr);
  if (code == ERR) return Read::Nothing;
  item = {code >= KEY_MIN, code};
  return Read::Item;
}

TerminalHost::Impl::Read TerminalHost::Impl::ReadItem(int waitMs, TerminalInput& item) {
  // ncurses may hold input already read from the terminal (the rest of a
  // sequence it did not match): ask it first, without waiting.
  if (TakeItem(item) == Read::Item) return Read::Item;
  if (waitMs == 0) return Read::Nothing;
  // Then block on the terminal itself, and on the signals' wake pipe: the
  // program is idle while the user is.
  pollfd p[2] = {{inputFd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  nfds_t count = p[1].fd >= 0 ? 2 : 1;
  int n = poll(p, count, waitMs);
  if (n == 0) return Read::Nothing;
  if (n < 0) return errno == EINTR ? Read::Interrupted : Read::Nothing;
  if (count == 2 && p[1].revents != 0) return Read::Interrupted;  // the loop sees to the signal
  if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // A terminal that is gone no longer says how much input waits; one
    // that still does is there, whatever else poll() says.
    int pending = 0;
    if (ioctl(inputFd, FIONREAD, &pending) != 0) TerminalGone();
    if (pending == 0 && !(p[0].revents & POLLIN)) {
      // Nothing to read and no hang-up: let time pass without spinning.
      poll(&p[1], count - 1, waitMs < 0 ? 1000 : waitMs);
      return Read::Interrupted;
    }
  }
  if (TakeItem(item) == Read::Item) return Read::Item;
  // Readable, yet nothing came (a read refused, as to a background job
  // that ignores SIGTTIN): the next pass asks again, a moment later rather
  // than at once.
  poll(&p[1], count - 1, 10);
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
  // Several reports that came in one read (both buttons pressed together)
  // are one KEY_MOUSE, with the events queued behind it, the newest handed
  // out first: all of them are taken, and given to the driver oldest first,
  // one a call, each from the buttons the one before left.
  std::vector<MEVENT> events{event};
  while (getmouse(&event) == OK) events.push_back(event);
  bool keyed = false;
  for (auto e = events.rbegin(); e != events.rend(); ++e) {
    // The wheel is no button of the PC mouse: a notch up or down is the Up
    // or Down key, which moves a sector in read mode and scrolls lists and
    // help.
    if (const std::optional<KeyPress> notch = WheelKey(e->bstate)) {
      DeliverOrHoldKey(heldKeys, *notch);
      keyed = true;
      continue;
    }
    MouseUpdates u = TranslateMouseEvent(before, e->bstate, e->y, e->x, top, left);
    for (const MouseUpdate& update : {u.first, u.second}) {
      if (!update.report) continue;
      pendingMouse.push_back(update);
      before = update.buttons;
    }
  }
  return TakePendingMouse() || keyed;
}

bool TerminalHost::Impl::TakePendingMouse() {
  if (pendingMouse.empty()) return false;
  const MouseUpdate u = pendingMouse.front();
  pendingMouse.pop_front();
  ReportMouse(u.buttons, u.row0, u.col0);
  return true;
}

void TerminalHost::Impl::HandleWhileTooSmall(TerminalInput item) {
  // Keys typed at a screen nobody can see are dropped, all but the one the
  // notice offers.
  decoder.escapePending = false;
  DropPartialCharacter(decoder);
  if (!item.functionKey && item.code == 0x03) {
    WriteConsoleLine("Dexlon: stopped; the terminal was smaller than 80 x 25.");
    ExitProgram(1);
  }
}

void TerminalHost::Impl::Decode(TerminalInput item, std::vector<KeyPress>& keys) {
  auto now = SteadyClock::now();
  if (!decoder.partialCharacter.empty() && now - characterStarted > CharacterRestDelay)
    DropPartialCharacter(decoder);
  DecodeInput(decoder, item, keys);
  if (decoder.partialCharacter.size() == 1) characterStarted = now;
}

bool TerminalHost::Impl::Pump(int timeoutMs, bool justLooking) {
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  // Keys that waited for room come first; then whatever the terminal has.
  bool delivered = MoveHeldKeys(heldKeys);
  std::vector<KeyPress> keys;
  auto deliver = [&] {
    for (KeyPress k : keys) DeliverOrHoldKey(heldKeys, k);
    if (!keys.empty()) delivered = true;
    keys.clear();
  };
  auto flushEscape = [&] {
    DecodeEscapeTimeout(decoder, keys);
    deliver();
  };
  // The release of a click read in one piece waits for a call that waits:
  // a program that polls for keys between looks at the buttons would
  // otherwise never see them down.
  if (!justLooking && TakePendingMouse()) return true;
  for (;;) {
    ResumeIfContinued();
    int wait = 0;
    if (decoder.escapePending) {
      wait = escapeDelayMs;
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
    Decode(item, keys);
    deliver();
  }
}

}  // namespace platform

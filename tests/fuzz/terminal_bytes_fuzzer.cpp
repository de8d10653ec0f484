// Raw bytes from a terminal, as the terminal host takes them: through
// ncurses (terminfo's keys, the host's own bindings, its mouse reports in
// the X10 and SGR forms) and then the key decoder and the mouse
// translation. Four terminal families (xterm, tmux, the Linux console,
// vt100), the bytes arriving in pieces cut anywhere. Whatever arrives,
// every key is one the BIOS could queue, every mouse report lands on the
// screen, and a plain key after it all still gets through.
#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/key_names.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/video.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using platform::KeyPress;

struct Terminal {
  const char* name;
  SCREEN* screen = nullptr;
  int writeFd = -1;
  platform::FunctionKeyLayout layout = platform::FunctionKeyLayout::Xterm;
};

Terminal Terminals[] = {{"xterm-256color"}, {"tmux-256color"}, {"linux"}, {"vt100"}};

void Open(Terminal& t) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  // Neither end waits: ncurses reads the rest of a mouse report it has
  // begun without a time-out, and a report cut short must not hang the run.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  FILE* in = fdopen(fds[0], "r");
  FILE* out = fopen("/dev/null", "w");
  t.screen = newterm(t.name, out, in);
  if (!t.screen) {
    std::fprintf(stderr, "no terminfo entry for %s\n", t.name);
    std::abort();
  }
  t.writeFd = fds[1];
  t.layout = platform::LayoutForTerminal(t.name);
  set_term(t.screen);
  keypad(stdscr, TRUE);
  // The bytes are all there when read: no sequence waits for its rest.
  set_escdelay(0);
  for (const platform::KeyBinding& b : platform::ExtraKeyBindings())
    define_key(b.sequence.c_str(), b.code);
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);
  wtimeout(stdscr, 0);
}

struct Decoded {
  platform::KeyDecoder decoder;
  std::vector<KeyPress> keys;
  uint16_t buttons = 0;
};

void Take(Decoded& d) {
  for (;;) {
    int code = wgetch(stdscr);
    if (code == ERR) return;
    if (code == KEY_MOUSE) {
      MEVENT event{};
      if (getmouse(&event) != OK) continue;
      platform::MouseUpdates u =
          platform::TranslateMouseEvent(d.buttons, event.bstate, event.y, event.x, 0, 0);
      for (const platform::MouseUpdate* m : {&u.first, &u.second}) {
        if (!m->report) continue;
        FUZZ_CHECK(m->row0 >= 0 && m->row0 < platform::ScreenRows && m->col0 >= 0 &&
                       m->col0 < platform::ScreenCols,
                   "a mouse report outside the screen");
        d.buttons = m->buttons;
      }
      continue;
    }
    if (code == KEY_RESIZE) continue;
    platform::DecodeInput(d.decoder, {code >= KEY_MIN, code}, d.keys);
  }
}

void Send(const Terminal& t, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(t.writeFd, bytes, count);
    if (n <= 0) return;  // a full pipe: the fuzzer's input is bounded below it
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (Terminal& t : Terminals) Open(t);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  Terminal& t = Terminals[data[0] % 4];
  set_term(t.screen);
  Decoded d;
  d.decoder.layout = t.layout;
  // 0xFE cuts the input into pieces: each piece is read to its end before
  // the next arrives, as over a slow link, and the escape delay passes
  // between them every second time.
  size_t start = 1;
  int pieces = 0;
  for (size_t i = 1; i <= size; ++i) {
    if (i < size && data[i] != 0xFE) continue;
    Send(t, data + start, i - start);
    Take(d);
    if (++pieces % 2 == 0) platform::DecodeEscapeTimeout(d.decoder, d.keys);
    start = i + 1;
  }
  for (const KeyPress& k : d.keys)
    FUZZ_CHECK(!(k == KeyPress{0xFF, 0xFF}), "a key missing from the tables");
  // Whatever came, a plain key after the escape delay is that key. ncurses
  // takes the bytes after the start of a mouse report (ESC [ M, ESC [ <) as
  // the report's, whatever they are, until it ends: three bytes, or an M or
  // m, end any report first (a terminal never cuts one short), and ncurses
  // may hand them over only with the next key.
  const uint8_t ends[] = {'M', 'M', 'M'};
  Send(t, ends, sizeof ends);
  Take(d);
  platform::DecodeEscapeTimeout(d.decoder, d.keys);
  d.keys.clear();
  const uint8_t a = 'a';
  Send(t, &a, 1);
  Take(d);
  bool plain = !d.keys.empty() && d.keys.back() == platform::KeyPressForChar('a');
  for (size_t i = 0; i + 1 < d.keys.size(); ++i)
    plain = plain && d.keys[i] == platform::KeyPressForChar('M');
  if (!plain)
    for (const KeyPress& k : d.keys)
      std::fprintf(stderr, "got %s\n", platform::KeyPressName(k).c_str());
  FUZZ_CHECK(plain, "a plain key after the input was lost or changed");
  return 0;
}

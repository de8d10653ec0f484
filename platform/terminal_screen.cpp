// The terminal host's drawing: video memory to terminal cells, only the
// cells that changed since the last time; the margin of a larger terminal;
// the notice of a smaller one; the cursor.
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/mouse_driver.h"
#include "platform/terminal_host_impl.h"

namespace platform {
namespace {

// Colour pairs. Sixteen colours: 1 + background * 16 + foreground, then the
// sixteen margin colours. Eight colours: background * 8 + foreground, the
// pair 0 (black on black) being the terminal's own and never used.
constexpr int SixteenColourPairs = 1 + 8 * 16 + 16;
constexpr int MarginPairBase = 1 + 8 * 16;

// Synchronized output (mode 2026): the terminal holds what comes between.
constexpr const char* SyncBegin = "\033[?2026h";
constexpr const char* SyncEnd = "\033[?2026l";

}  // namespace

TerminalPalette TerminalHost::Impl::PaletteNow() const {
  return Video.mode == MonoVideoMode ? TerminalPalette::Monochrome : colourPalette;
}

void TerminalHost::Impl::SetUpDrawing() {
  colourPalette = TerminalPalette::Monochrome;
  if (!noColor && has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= SixteenColourPairs) {
      colourPalette = TerminalPalette::SixteenColours;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) init_pair(static_cast<short>(1 + bg * 16 + fg), fg, bg);
      // The margin pairs are indexed by PC colour, like the border register.
      for (int c = 0; c < 16; ++c)
        init_pair(static_cast<short>(MarginPairBase + c), 7, static_cast<short>(AnsiColour(c)));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      colourPalette = TerminalPalette::EightColours;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (bg != 0 || fg != 0) init_pair(static_cast<short>(bg * 8 + fg), fg, bg);
    }
  }
  // A glyph the locale counts as wide (or unprintable) would shift the rest
  // of its row; such a byte shows as '?' instead.
  for (int b = 0; b < 256; ++b) {
    auto glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(b)));
    glyphs[b] = wcwidth(glyph) == 1 ? glyph : L'?';
  }
}

void TerminalHost::Impl::UpdateLayout() {
  getmaxyx(stdscr, lines, cols);
  tooSmall = lines < ScreenRows || cols < ScreenCols;
  top = tooSmall ? 0 : (lines - ScreenRows) / 2;
  left = tooSmall ? 0 : (cols - ScreenCols) / 2;
  shadowValid = false;
  marginColour = -2;
  werase(stdscr);
}

short TerminalHost::Impl::PairFor(const CellStyle& style) const {
  if (style.foreground < 0) return 0;
  if (colourPalette == TerminalPalette::SixteenColours)
    return static_cast<short>(1 + style.background * 16 + style.foreground);
  return static_cast<short>(style.background * 8 + style.foreground);
}

void TerminalHost::Impl::DrawCell(int row0, int col0, uint8_t ch, uint8_t attr,
                                  TerminalPalette palette) {
  CellStyle style = StyleForAttribute(attr, palette);
  attr_t a = A_NORMAL;
  if (style.bold) a |= A_BOLD;
  if (style.dim) a |= A_DIM;
  if (style.underline) a |= A_UNDERLINE;
  if (style.reverse) a |= A_REVERSE;
  if (style.blink) a |= A_BLINK;
  wchar_t text[2] = {style.invisible ? L' ' : glyphs[ch], L'\0'};
  cchar_t cell;
  setcchar(&cell, text, a, PairFor(style), nullptr);
  // The last cell of the terminal cannot take the cursor past it; ncurses
  // still draws it and reports an error, which means nothing here.
  mvwadd_wch(stdscr, top + row0, left + col0, &cell);
}

void TerminalHost::Impl::PaintMargin(int colour) {
  marginColour = colour;
  if (lines == ScreenRows && cols == ScreenCols) return;
  short pair = 0;
  if (colour >= 0)
    pair = colourPalette == TerminalPalette::SixteenColours
               ? static_cast<short>(MarginPairBase + colour)
               : static_cast<short>(AnsiColour(colour & 7) * 8 + 7);
  wchar_t blank[2] = {L' ', L'\0'};
  cchar_t cell;
  setcchar(&cell, blank, A_NORMAL, pair, nullptr);
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < cols; ++x) {
      bool inside = y >= top && y < top + ScreenRows && x >= left && x < left + ScreenCols;
      if (!inside) mvwadd_wch(stdscr, y, x, &cell);
    }
}

void TerminalHost::Impl::PaintNotice() {
  werase(stdscr);
  // Word-wrapped to whatever width there is; a size stays on one line.
  std::vector<std::string> words = {"Dexlon", "needs",   "a",           "terminal", "of",  "at",
                                    "least",  "80 x 25", "characters;", "this",     "one", "is"};
  words.push_back(std::to_string(cols) + " x " + std::to_string(lines) + ".");
  for (const char* w : {"Enlarge", "it", "to", "go", "on,", "or", "press", "Ctrl-C", "to", "quit."})
    words.push_back(w);
  std::vector<std::string> rows(1);
  for (const std::string& word : words) {
    std::string& row = rows.back();
    if (!row.empty() && static_cast<int>(row.size() + 1 + word.size()) > cols)
      rows.push_back(word);
    else
      row += (row.empty() ? "" : " ") + word;
  }
  for (int y = 0; y < static_cast<int>(rows.size()) && y < lines; ++y)
    mvwaddnstr(stdscr, y, 0, rows[y].c_str(), cols);
  if (cursorVisibility != 0) curs_set(0);
  cursorVisibility = 0;
  wnoutrefresh(stdscr);
  doupdate();
  FlushOwnOutput();
}

// The terminal shows a frame once it is complete, never half drawn. The
// host's own sequences stay after ncurses' output, inside the frame.
void TerminalHost::Impl::BeginFrame() {
  if (syncOutput) WriteToTerminal(SyncBegin);
}

void TerminalHost::Impl::EndFrame() {
  if (syncOutput) ownOutput += SyncEnd;
  FlushOwnOutput();
}

void TerminalHost::Impl::PlaceCursor() {
  bool visible = !CursorHidden();
  // Start line 0 is a block; anything lower an underline.
  bool block = ((Video.cursorLines >> 8) & 0x1F) == 0;
  int row0 = std::min<int>(Video.cursorRow, ScreenRows - 1);
  int col0 = std::min<int>(Video.cursorCol, ScreenCols - 1);
  wmove(stdscr, top + row0, left + col0);
  if (!visible) {
    if (cursorVisibility != 0) curs_set(0);
    cursorVisibility = 0;
    return;
  }
  // Shown first (cnorm), then shaped: in some terminals' descriptions the
  // "very visible" cursor (cvvis) only changes one that is already shown.
  if (cursorVisibility <= 0) {
    curs_set(1);
    cursorVisibility = 1;
    cursorShape = -1;  // cnorm may have reset the shape too
  }
  if (!cursorShapeCap.empty()) {
    int shape = block ? 1 : 3;  // DECSCUSR: blinking block, blinking underline
    if (shape != cursorShape) {
      ownOutput += tiparm(cursorShapeCap.c_str(), shape);
      cursorShape = shape;
    }
    return;
  }
  // Without DECSCUSR the block is the "very visible" cursor (the Linux
  // console's), where the terminal has one.
  int level = block ? 2 : 1;
  if (level != cursorVisibility && curs_set(level) != ERR) cursorVisibility = level;
}

void TerminalHost::Impl::Present() {
  ResumeIfContinued();
  Activate();
  lastPresent = SteadyClock::now();
  if (tooSmall) {
    if (!shadowValid) {
      BeginFrame();
      PaintNotice();
      EndFrame();
    }
    shadowValid = true;
    return;
  }
  BeginFrame();
  TerminalPalette palette = PaletteNow();
  int margin = palette == TerminalPalette::Monochrome || (Video.colourSelect & 0x0F) == 0
                   ? -1
                   : Video.colourSelect & 0x0F;
  if (margin != marginColour) PaintMargin(margin);

  // The software text pointer, as the driver drew it: the cell under it
  // becomes (cell AND screen mask) XOR pointer mask.
  int pointer = -1;
  if (MousePointerVisible())
    pointer = std::min(MouseDriver.y / 8, ScreenRows - 1) * ScreenCols +
              std::min(MouseDriver.x / 8, ScreenCols - 1);
  for (int i = 0; i < ScreenRows * ScreenCols; ++i) {
    auto word = static_cast<uint16_t>(Video.memory[2 * i] | (Video.memory[2 * i + 1] << 8));
    if (i == pointer) word = (word & MouseDriver.screenMask) ^ MouseDriver.pointerMask;
    // The shadow holds each cell's word and the palette it was drawn in.
    uint32_t key = word | (static_cast<uint32_t>(palette) << 16);
    if (shadowValid && shadow[i] == key) continue;
    shadow[i] = key;
    DrawCell(i / ScreenCols, i % ScreenCols, static_cast<uint8_t>(word & 0xFF),
             static_cast<uint8_t>(word >> 8), palette);
  }
  shadowValid = true;
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
  EndFrame();
}

}  // namespace platform

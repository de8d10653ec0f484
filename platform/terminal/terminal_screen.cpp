// The terminal host's drawing: video memory to terminal cells, written by
// the host itself over the terminal's description (cell_writer.cpp), only
// the cells that changed since the last frame; the margin of a larger
// terminal; the notice of a smaller one; the cursor.
#include <curses.h>
#include <termios.h>
#include <wchar.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/mouse_driver.h"
#include "platform/terminal/terminal_host_impl.h"
#include "platform/terminal/terminfo_facts.h"

namespace platform {
namespace {

// Pairs the sixteen-colour drawing needs (eight backgrounds by sixteen
// foregrounds, and the margin's); a terminal with fewer is drawn in eight.
constexpr int SixteenColourPairs = 1 + 8 * 16 + 16;

// Synchronized output (mode 2026): the terminal holds what comes between.
constexpr const char* SyncBegin = "\033[?2026h";
constexpr const char* SyncEnd = "\033[?2026l";

std::string Expand(const std::string& cap, int a) {
  return cap.empty() ? std::string() : WithoutPadding(tiparm(cap.c_str(), a));
}

std::string Expand(const std::string& cap, int a, int b) {
  return cap.empty() ? std::string() : WithoutPadding(tiparm(cap.c_str(), a, b));
}

// A capability of one parameter, expanded once for each value (the
// writer weighs many moves for each frame).
std::function<std::string(int)> ExpandedOnce(const std::string& cap) {
  auto known = std::make_shared<std::vector<std::optional<std::string>>>();
  return [cap, known](int n) {
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) >= known->size()) known->resize(static_cast<size_t>(n) + 1);
    std::optional<std::string>& slot = (*known)[static_cast<size_t>(n)];
    if (!slot) slot = Expand(cap, n);
    return *slot;
  };
}

GlyphTable Utf8Glyphs() {
  // A glyph the locale counts as wide (or unprintable) would shift the rest
  // of its row; such a byte shows as '?' instead.
  GlyphTable table;
  for (int b = 0; b < 256; ++b) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(b));
    if (wcwidth(static_cast<wchar_t>(glyph)) == 1)
      AppendUtf8(table[b].text, glyph);
    else
      table[b].text = "?";
  }
  return table;
}

// Code page 437's lines, arrows and blocks as characters of the VT100
// line-drawing set (acsc names which of the terminal's characters shows
// each), with the ASCII a terminal without one shows instead. Double lines
// become single ones.
struct LineGlyph {
  uint8_t cp437;
  char vt100;
  char ascii;
};
constexpr LineGlyph LineGlyphs[] = {
    {0xC4, 'q', '-'}, {0xCD, 'q', '='}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xDA, 'l', '+'},
    {0xC9, 'l', '+'}, {0xD5, 'l', '+'}, {0xD6, 'l', '+'}, {0xBF, 'k', '+'}, {0xBB, 'k', '+'},
    {0xB8, 'k', '+'}, {0xB7, 'k', '+'}, {0xC0, 'm', '+'}, {0xC8, 'm', '+'}, {0xD4, 'm', '+'},
    {0xD3, 'm', '+'}, {0xD9, 'j', '+'}, {0xBC, 'j', '+'}, {0xBE, 'j', '+'}, {0xBD, 'j', '+'},
    {0xC3, 't', '+'}, {0xCC, 't', '+'}, {0xC6, 't', '+'}, {0xC7, 't', '+'}, {0xB4, 'u', '+'},
    {0xB9, 'u', '+'}, {0xB5, 'u', '+'}, {0xB6, 'u', '+'}, {0xC2, 'w', '+'}, {0xCB, 'w', '+'},
    {0xD1, 'w', '+'}, {0xD2, 'w', '+'}, {0xC1, 'v', '+'}, {0xCA, 'v', '+'}, {0xCF, 'v', '+'},
    {0xD0, 'v', '+'}, {0xC5, 'n', '+'}, {0xCE, 'n', '+'}, {0xD8, 'n', '+'}, {0xD7, 'n', '+'},
    {0xB0, 'a', '#'}, {0xB1, 'a', '#'}, {0xB2, 'a', '#'}, {0xDB, '0', '#'}, {0x1E, '-', '^'},
    {0x18, '-', '^'}, {0x1F, '.', 'v'}, {0x19, '.', 'v'}, {0x10, '+', '>'}, {0x1A, '+', '>'},
    {0x11, ',', '<'}, {0x1B, ',', '<'}, {0x04, '`', '*'}, {0x07, '~', '*'}, {0xF9, '~', '.'},
    {0xFA, '~', '.'}, {0xF8, 'f', 'o'}, {0xF1, 'g', '+'}, {0xF3, 'y', '<'}, {0xF2, 'z', '>'},
    {0xE3, '{', 'n'}, {0x9C, '}', 'L'},
};

// Without UTF-8: printable ASCII as itself, the lines, arrows and blocks
// from the line-drawing set, a '?' for the rest.
GlyphTable LineDrawingGlyphs(const std::string& acsc) {
  GlyphTable table;
  for (int b = 0; b < 256; ++b)
    table[b].text = b == 0                  ? " "
                    : b >= 0x20 && b < 0x7F ? std::string(1, static_cast<char>(b))
                                            : "?";
  for (const LineGlyph& g : LineGlyphs) {
    Glyph& glyph = table[g.cp437];
    glyph.text = std::string(1, g.ascii);
    for (size_t i = 0; i + 1 < acsc.size(); i += 2)
      if (acsc[i] == g.vt100) {
        glyph.text = std::string(1, acsc[i + 1]);
        glyph.lineDrawing = true;
      }
  }
  return table;
}

}  // namespace

TerminalPalette TerminalHost::Impl::PaletteNow() const {
  return Video.mode == MonoVideoMode ? TerminalPalette::Monochrome : colourPalette;
}

void TerminalHost::Impl::SetUpDrawing() {
  std::string setaf = TerminfoString("setaf");
  std::string setab = TerminfoString("setab");
  int colourCount = TerminfoNumber("colors");
  int pairs = TerminfoNumber("pairs");
  colourPalette = TerminalPalette::Monochrome;
  if (!noColor && !setaf.empty() && !setab.empty()) {
    if (colourCount >= 16 && pairs >= SixteenColourPairs)
      colourPalette = TerminalPalette::SixteenColours;
    else if (colourCount >= 8 && pairs >= 64)
      colourPalette = TerminalPalette::EightColours;
  }
  strings = TerminalStrings{};
  strings.sgr0 = TerminfoString("sgr0");
  strings.bold = TerminfoString("bold");
  strings.dim = TerminfoString("dim");
  strings.underline = TerminfoString("smul");
  strings.reverse = TerminfoString("rev");
  strings.blink = TerminfoString("blink");
  strings.originalColours = TerminfoString("op");
  int usable = colourPalette == TerminalPalette::SixteenColours ? 16
               : colourPalette == TerminalPalette::EightColours ? 8
                                                                : 0;
  for (int c = 0; c < usable; ++c) {
    strings.foreground[c] = Expand(setaf, c);
    strings.background[c] = Expand(setab, c);
  }
  strings.cursorRight1 = TerminfoString("cuf1");
  strings.cursorRight = ExpandedOnce(TerminfoString("cuf"));
  strings.cursorLeft1 = TerminfoString("cub1");
  strings.cursorLeft = ExpandedOnce(TerminfoString("cub"));
  std::string cup = TerminfoString("cup");
  strings.cursorTo = [cup](int row, int col) { return Expand(cup, row, col); };
  strings.lastCellScrolls = TerminfoFlag("am") && !TerminfoFlag("xenl");
  std::string smacs = TerminfoString("smacs"), rmacs = TerminfoString("rmacs");
  if (utf8Output) {
    glyphs = Utf8Glyphs();
  } else {
    bool lineSet = !smacs.empty() && !rmacs.empty();
    glyphs = LineDrawingGlyphs(lineSet ? TerminfoString("acsc") : "");
    if (lineSet) {
      strings.enterLineDrawing = smacs;
      strings.exitLineDrawing = rmacs;
      // Where the set must be made ready first (enacs: G1 as the line set).
      ownOutput += TerminfoString("enacs");
    }
  }
  ForgetShown();
}

void TerminalHost::Impl::ForgetShown() {
  shown.assign(static_cast<size_t>(std::max(lines, 0)), {});
  writer.Forget();
  cursorVisibility = cursorShape = -1;
}

// The moves that lean on the terminal line and the tab stops: cr and cud1
// where the line passes a cr as it is, tabs where it does not turn them
// into blanks and the terminal can set its stops. The stops are then set
// to every eighth column, as a terminal starts (and as some set them again
// when resized), with the next frame: whatever stops were set before, the
// tabs land where the writer counts on.
void TerminalHost::Impl::ChooseLineMoves() {
  termios modes{};
  bool known = tcgetattr(outputFd, &modes) == 0;
  bool raw = known && (modes.c_oflag & OPOST) == 0;
  bool crPasses = raw || (known && (modes.c_oflag & (OCRNL | ONOCR)) == 0);
  bool tabsPass = raw || (known && (modes.c_oflag & TABDLY) != TAB3);
  strings.carriageReturn = crPasses ? TerminfoString("cr") : "";
  strings.lineDown = crPasses ? TerminfoString("cud1") : "";
  std::string ht = TerminfoString("ht"), hts = TerminfoString("hts"), tbc = TerminfoString("tbc");
  bool tabs = tabsPass && !ht.empty() && !hts.empty() && !tbc.empty() && !TerminfoFlag("xt");
  constexpr int TabWidth = 8;
  strings.tab = tabs ? ht : "";
  strings.tabWidth = tabs ? TabWidth : 0;
  tabStopsToSet.clear();
  if (!tabs) return;
  tabStopsToSet = tbc;
  for (int col = TabWidth; col < cols; col += TabWidth)
    tabStopsToSet += strings.cursorTo(0, col) + hts;
}

void TerminalHost::Impl::UpdateLayout() {
  getmaxyx(stdscr, lines, cols);
  tooSmall = lines < ScreenRows || cols < ScreenCols;
  top = tooSmall ? 0 : (lines - ScreenRows) / 2;
  left = tooSmall ? 0 : (cols - ScreenCols) / 2;
  // ncurses clears the terminal (and takes it, the first time or after a
  // stop); its window stays blank and untouched afterwards, so it never
  // draws over the host's cells.
  werase(stdscr);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  // After ncurses has put the line in its modes.
  ChooseLineMoves();
  ForgetShown();
}

std::vector<std::vector<Cell>> TerminalHost::Impl::WantedCells() {
  TerminalPalette palette = PaletteNow();
  int margin = palette == TerminalPalette::Monochrome || (Video.colourSelect & 0x0F) == 0
                   ? -1
                   : Video.colourSelect & 0x0F;
  Cell marginCell;
  if (margin >= 0) {
    marginCell.style.foreground = 7;
    marginCell.style.background =
        palette == TerminalPalette::SixteenColours ? AnsiColour(margin) : AnsiColour(margin & 7);
  }
  std::vector<std::vector<Cell>> wanted(static_cast<size_t>(lines),
                                        std::vector<Cell>(static_cast<size_t>(cols), marginCell));
  // The software text pointer, as the driver drew it: the cell under it
  // becomes (cell AND screen mask) XOR pointer mask.
  int pointer = -1;
  if (MousePointerVisible())
    pointer = std::min(MouseDriver.y / 8, ScreenRows - 1) * ScreenCols +
              std::min(MouseDriver.x / 8, ScreenCols - 1);
  for (int i = 0; i < ScreenRows * ScreenCols; ++i) {
    auto word = static_cast<uint16_t>(Video.memory[2 * i] | (Video.memory[2 * i + 1] << 8));
    if (i == pointer) word = (word & MouseDriver.screenMask) ^ MouseDriver.pointerMask;
    Cell cell;
    cell.style = StyleForAttribute(static_cast<uint8_t>(word >> 8), palette);
    cell.glyph = cell.style.invisible ? ' ' : static_cast<uint8_t>(word & 0xFF);
    cell.style.invisible = false;
    wanted[static_cast<size_t>(top + i / ScreenCols)][static_cast<size_t>(left + i % ScreenCols)] =
        cell;
  }
  return wanted;
}

std::vector<std::vector<Cell>> TerminalHost::Impl::NoticeCells() const {
  // Word-wrapped to whatever width there is; a size stays on one line.
  std::vector<std::string> words = {"Dexlon", "needs",   "a",           "terminal", "of",  "at",
                                    "least",  "80 x 25", "characters;", "this",     "one", "is"};
  words.push_back(std::to_string(cols) + " x " + std::to_string(lines) + ".");
  for (const char* w : {"Enlarge", "it", "to", "go", "on,", "or", "press", "Ctrl-C", "to", "quit."})
    words.push_back(w);
  std::vector<std::string> texts(1);
  for (const std::string& word : words) {
    std::string& text = texts.back();
    if (!text.empty() && static_cast<int>(text.size() + 1 + word.size()) > cols)
      texts.push_back(word);
    else
      text += (text.empty() ? "" : " ") + word;
  }
  std::vector<std::vector<Cell>> wanted(static_cast<size_t>(lines),
                                        std::vector<Cell>(static_cast<size_t>(cols)));
  for (size_t y = 0; y < texts.size() && y < wanted.size(); ++y)
    for (size_t x = 0; x < texts[y].size() && x < wanted[y].size(); ++x)
      wanted[y][x].glyph = static_cast<uint8_t>(texts[y][x]);
  return wanted;
}

void TerminalHost::Impl::WriteCells(const std::vector<std::vector<Cell>>& wanted,
                                    std::string& frame) {
  if (shown.size() != wanted.size()) shown.assign(wanted.size(), {});
  WriteFrame(strings, glyphs, writer, cols, shown, wanted, frame);
  shown = wanted;
}

// Level 0 hides the cursor (civis), 1 shows it (cnorm), 2 makes it very
// visible (cvvis); false where the terminal has no such string.
bool TerminalHost::Impl::SetCursorVisibility(int level, std::string& frame) {
  static const char* const caps[] = {"civis", "cnorm", "cvvis"};
  std::string cap = TerminfoString(caps[level]);
  if (cap.empty()) return false;
  frame += cap;
  cursorVisibility = level;
  return true;
}

void TerminalHost::Impl::PlaceCursor(std::string& frame) {
  bool visible = !CursorHidden();
  // Start line 0 is a block; anything lower an underline.
  bool block = ((Video.cursorLines >> 8) & 0x1F) == 0;
  int row0 = std::min<int>(Video.cursorRow, ScreenRows - 1);
  int col0 = std::min<int>(Video.cursorCol, ScreenCols - 1);
  if (!visible) {
    if (cursorVisibility != 0) SetCursorVisibility(0, frame);
    cursorVisibility = 0;
    return;
  }
  MoveCursor(strings, writer, top + row0, left + col0, cols, frame);
  // Shown first (cnorm), then shaped: in some terminals' descriptions the
  // "very visible" cursor (cvvis) only changes one that is already shown.
  if (cursorVisibility <= 0) {
    SetCursorVisibility(1, frame);
    cursorVisibility = 1;
    cursorShape = -1;  // cnorm may have reset the shape too
  }
  if (!cursorShapeCap.empty()) {
    int shape = block ? 1 : 3;  // DECSCUSR: blinking block, blinking underline
    if (shape != cursorShape) {
      frame += WithoutPadding(tiparm(cursorShapeCap.c_str(), shape));
      cursorShape = shape;
    }
    return;
  }
  // Without DECSCUSR the block is the "very visible" cursor (the Linux
  // console's), where the terminal has one.
  int level = block ? 2 : 1;
  if (level != cursorVisibility) SetCursorVisibility(level, frame);
}

// The terminal shows a frame once it is complete, never half drawn. The
// host's own sequences (the mouse mode, say) come inside the frame.
void TerminalHost::Impl::Present() {
  ResumeIfContinued();
  Activate();
  lastPresent = SteadyClock::now();
  std::string frame;
  if (!tabStopsToSet.empty()) {
    frame += tabStopsToSet;
    tabStopsToSet.clear();
    writer.row = writer.col = -1;
  }
  if (tooSmall) {
    WriteCells(NoticeCells(), frame);
    if (cursorVisibility != 0) SetCursorVisibility(0, frame);
    cursorVisibility = 0;
  } else {
    WriteCells(WantedCells(), frame);
    PlaceCursor(frame);
  }
  frame += ownOutput;
  ownOutput.clear();
  if (frame.empty()) return;
  if (syncOutput) frame = SyncBegin + frame + SyncEnd;
  WriteToTerminal(frame);
}

}  // namespace platform

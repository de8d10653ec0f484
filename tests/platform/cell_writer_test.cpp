#include "platform/terminal/cell_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::Cell;
using platform::CellStyle;
using platform::GlyphTable;
using platform::TerminalStrings;
using platform::WriterState;

// The strings of xterm-256color's description, as the host expands them.
TerminalStrings XtermStrings() {
  TerminalStrings s;
  s.sgr0 = "\033(B\033[m";
  s.bold = "\033[1m";
  s.dim = "\033[2m";
  s.underline = "\033[4m";
  s.reverse = "\033[7m";
  s.blink = "\033[5m";
  s.originalColours = "\033[39;49m";
  for (int c = 0; c < 16; ++c) {
    s.foreground[c] = "\033[" + std::to_string(c < 8 ? 30 + c : 90 + c - 8) + "m";
    s.background[c] = "\033[" + std::to_string(c < 8 ? 40 + c : 100 + c - 8) + "m";
  }
  s.enterLineDrawing = "\033(0";
  s.exitLineDrawing = "\033(B";
  s.cursorRight1 = "\033[C";
  s.cursorRight = [](int n) { return "\033[" + std::to_string(n) + "C"; };
  s.cursorTo = [](int r, int c) {
    return "\033[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
  };
  return s;
}

// Bytes 'a'..'z' are glyphs of the line-drawing set, the rest themselves.
GlyphTable TestGlyphs() {
  GlyphTable g;
  for (int b = 0; b < 256; ++b) {
    g[b].text = std::string(1, static_cast<char>(b >= 0x20 && b < 0x7F ? b : '?'));
    g[b].lineDrawing = b >= 'a' && b <= 'z';
  }
  return g;
}

CellStyle Colours(int fg, int bg) {
  CellStyle s;
  s.foreground = fg;
  s.background = bg;
  return s;
}

// A terminal that understands what the writer may send: cup, cuf, cub,
// cuf1, cub1 (backspace), tabs to stops at every eighth column, cr, cud1
// (a newline: down, as the writer sends it after a cr), SGR, the character
// sets; anything else fails the test, and so does a glyph written past the
// end of a row or a newline on the bottom row (it would scroll). It counts
// how often each cell was written and whether any showed a rendition
// other than its last.
struct FakeTerminal {
  int rows, cols;
  std::vector<std::vector<Cell>> cells;
  std::vector<std::vector<bool>> lineDrawing;
  std::vector<std::vector<int>> writes;
  int row = 0, col = 0;
  bool wrapPending = false;  // written at the last column: the next glyph would wrap
  CellStyle style;
  bool acs = false;
  FakeTerminal(int r, int c)
      : rows(r),
        cols(c),
        cells(r, std::vector<Cell>(c)),
        lineDrawing(r, std::vector<bool>(c)),
        writes(r, std::vector<int>(c)) {}

  void Sgr(const std::string& params) {
    std::vector<int> p;
    size_t i = 0;
    while (i <= params.size()) {
      size_t end = params.find(';', i);
      if (end == std::string::npos) end = params.size();
      p.push_back(end == i ? 0 : std::stoi(params.substr(i, end - i)));
      i = end + 1;
    }
    for (int v : p) {
      if (v == 0)
        style = CellStyle{};
      else if (v == 1)
        style.bold = true;
      else if (v == 2)
        style.dim = true;
      else if (v == 4)
        style.underline = true;
      else if (v == 5)
        style.blink = true;
      else if (v == 7)
        style.reverse = true;
      else if (v >= 30 && v <= 37)
        style.foreground = v - 30;
      else if (v >= 90 && v <= 97)
        style.foreground = v - 90 + 8;
      else if (v >= 40 && v <= 47)
        style.background = v - 40;
      else if (v >= 100 && v <= 107)
        style.background = v - 100 + 8;
      else if (v == 39)
        style.foreground = -1;
      else if (v == 49)
        style.background = -1;
      else
        ADD_FAILURE() << "SGR " << v;
    }
  }

  void Moved(int c) {
    col = std::clamp(c, 0, cols - 1);
    wrapPending = false;
  }

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      if (bytes.compare(i, 3, "\033(0") == 0 || bytes.compare(i, 3, "\033(B") == 0) {
        acs = bytes[i + 2] == '0';
        i += 3;
        continue;
      }
      if (bytes.compare(i, 2, "\033[") == 0) {
        size_t end = i + 2;
        while (end < bytes.size() && (isdigit(bytes[end]) || bytes[end] == ';')) ++end;
        ASSERT_LT(end, bytes.size());
        std::string params = bytes.substr(i + 2, end - i - 2);
        char final = bytes[end];
        int n = params.empty() ? 1 : std::stoi(params);
        if (final == 'm') {
          Sgr(params);
        } else if (final == 'H') {
          size_t semi = params.find(';');
          row = std::stoi(params.substr(0, semi)) - 1;
          Moved(std::stoi(params.substr(semi + 1)) - 1);
        } else if (final == 'C') {
          Moved(col + n);
        } else if (final == 'D') {
          Moved(col - n);
        } else {
          ADD_FAILURE() << "sequence ending " << final;
        }
        i = end + 1;
        continue;
      }
      char c = bytes[i++];
      if (c == '\b') {
        Moved(col - 1);
      } else if (c == '\t') {
        // Past the last stop a tab ends at the row's end: the writer must
        // not count on that.
        EXPECT_LT((col / 8 + 1) * 8, cols) << "a tab past the last stop";
        Moved((col / 8 + 1) * 8);
      } else if (c == '\r') {
        Moved(0);
      } else if (c == '\n') {
        EXPECT_LT(row, rows - 1) << "a newline on the bottom row scrolls";
        ++row;
      } else {
        ASSERT_FALSE(wrapPending) << "written past the row";
        ASSERT_GE(row, 0);
        ASSERT_LT(row, rows);
        ASSERT_LT(static_cast<unsigned char>(c), 0x7Fu) << "not a glyph of the test";
        ASSERT_GE(static_cast<unsigned char>(c), 0x20u) << "not a glyph of the test";
        cells[row][col] = Cell{static_cast<uint8_t>(c), style};
        lineDrawing[row][col] = acs;
        ++writes[row][col];
        if (col < cols - 1)
          ++col;
        else
          wrapPending = true;
      }
    }
  }
};

// The strings of a terminal with only some of the moves.
enum class Moves { All, NoTabs, NoCr, NoCub, CupOnly };

TerminalStrings StringsWith(Moves moves) {
  TerminalStrings s = XtermStrings();
  if (moves != Moves::NoTabs && moves != Moves::CupOnly) {
    s.tab = "\t";
    s.tabWidth = 8;
  }
  if (moves != Moves::NoCr && moves != Moves::CupOnly) {
    s.carriageReturn = "\r";
    s.lineDown = "\n";
  }
  if (moves != Moves::NoCub && moves != Moves::CupOnly) {
    s.cursorLeft1 = "\b";
    s.cursorLeft = [](int n) { return "\033[" + std::to_string(n) + "D"; };
  }
  if (moves == Moves::CupOnly) {
    s.cursorRight1.clear();
    s.cursorRight = nullptr;
  }
  return s;
}

// Random rows, redrawn over each other in every way the writer has (with
// and without whole frames): the terminal always ends up showing what was
// wanted, each glyph in its character set.
TEST(CellWriter, WhatTheTerminalShowsIsWhatWasWanted) {
  std::mt19937 random(7);
  GlyphTable glyphs = TestGlyphs();
  for (bool whole : {false, true}) {
    TerminalStrings strings = XtermStrings();
    strings.wholeFrames = whole;
    for (int round = 0; round < 200; ++round) {
      const int cols = 20;
      FakeTerminal terminal(2, cols);
      WriterState state;
      std::vector<Cell> before;
      for (int frame = 0; frame < 4; ++frame) {
        std::vector<Cell> after(cols);
        for (int c = 0; c < cols; ++c) {
          int pick = static_cast<int>(random() % 8);
          after[c].glyph = static_cast<uint8_t>(pick < 2 ? 'a' + random() % 3 : 'A' + random() % 4);
          // Alternating colours, with now and then an attribute or the
          // terminal's own colours.
          after[c].style = Colours(c % 2 ? 14 : 15, 1);
          if (pick == 7) after[c].style.bold = true;
          if (pick == 6) after[c].style = CellStyle{};
          if (frame > 0 && random() % 3 == 0) after[c] = before[c];
        }
        std::string out;
        platform::WriteRow(strings, glyphs, state, 1, 2, cols, before, after, out);
        terminal.Feed(out);
        for (int c = 0; c < cols; ++c) {
          EXPECT_EQ(terminal.cells[1][c].glyph, after[c].glyph) << "column " << c;
          ASSERT_TRUE(terminal.cells[1][c].style == after[c].style)
              << "column " << c << " frame " << frame << " whole " << whole << ": " << out
              << " wanted fg " << after[c].style.foreground << " bold " << after[c].style.bold
              << " got fg " << terminal.cells[1][c].style.foreground << " bold "
              << terminal.cells[1][c].style.bold << " before fg " << before[c].style.foreground;
          EXPECT_EQ(terminal.lineDrawing[1][c], glyphs[after[c].glyph].lineDrawing);
        }
        before = after;
      }
    }
  }
}

// A screen like the dump's: pairs and single cells in two alternating
// renditions, with now and then the terminal's own colours, a bold cell
// or a glyph of the line-drawing set; from the second frame on, about a
// third of the cells as they were.
std::vector<std::vector<Cell>> RandomScreen(std::mt19937& random, int rows, int cols,
                                            const std::vector<std::vector<Cell>>& was) {
  std::vector<std::vector<Cell>> screen(rows, std::vector<Cell>(cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      Cell& cell = screen[r][c];
      int pick = static_cast<int>(random() % 10);
      cell.glyph = static_cast<uint8_t>(pick < 2 ? 'a' + random() % 3 : 'A' + random() % 4);
      int alternation = r % 2 ? c : c / 2;
      cell.style = Colours(alternation % 2 ? 14 : 15, 1);
      if (pick == 9) cell.style.bold = true;
      if (pick == 8) cell.style = CellStyle{};
      if (!was[r].empty() && random() % 3 == 0) cell = was[r][c];
    }
  return screen;
}

// Random screens, drawn over each other with every set of moves a
// terminal may lack, with and without whole frames, with and without a
// last cell that scrolls: the terminal always ends up showing what was
// wanted, each glyph in its character set, and where frames show as they
// are drawn no cell is written twice (none ever shows a rendition not its
// own).
TEST(CellWriter, EveryWayOfMovingDrawsTheWantedScreen) {
  std::mt19937 random(22);
  GlyphTable glyphs = TestGlyphs();
  const int rows = 5, cols = 30;  // the last tab stop, 24, short of the end
  for (Moves moves : {Moves::All, Moves::NoTabs, Moves::NoCr, Moves::NoCub, Moves::CupOnly})
    for (bool whole : {false, true})
      for (bool scrolls : {false, true})
        for (int round = 0; round < 30; ++round) {
          TerminalStrings strings = StringsWith(moves);
          strings.wholeFrames = whole;
          strings.lastCellScrolls = scrolls;
          FakeTerminal terminal(rows, cols);
          WriterState state;
          std::vector<std::vector<Cell>> shown(rows);
          for (int frame = 0; frame < 4; ++frame) {
            std::vector<std::vector<Cell>> wanted = RandomScreen(random, rows, cols, shown);
            // Now and then a row whose look is not known.
            if (frame > 0 && random() % 4 == 0) shown[random() % rows].clear();
            for (auto& counts : terminal.writes) std::fill(counts.begin(), counts.end(), 0);
            std::string out;
            platform::WriteFrame(strings, glyphs, state, cols, shown, wanted, out);
            terminal.Feed(out);
            SCOPED_TRACE(::testing::Message()
                         << "moves " << static_cast<int>(moves) << " whole " << whole << " scrolls "
                         << scrolls << " frame " << frame << ": " << out);
            for (int r = 0; r < rows; ++r)
              for (int c = 0; c < cols; ++c) {
                if (scrolls && r == rows - 1 && c == cols - 1) {
                  EXPECT_EQ(terminal.writes[r][c], 0) << "the last cell, which scrolls";
                  continue;
                }
                ASSERT_EQ(terminal.cells[r][c], wanted[r][c]) << "row " << r << " column " << c;
                EXPECT_EQ(terminal.lineDrawing[r][c], glyphs[wanted[r][c].glyph].lineDrawing);
                if (!whole) {
                  EXPECT_LE(terminal.writes[r][c], 1) << "row " << r << " column " << c;
                }
              }
            shown = wanted;
            if (scrolls) shown[rows - 1][cols - 1] = terminal.cells[rows - 1][cols - 1];
          }
        }
}

// The cheapest move, in exact bytes, and where the terminal's cursor then
// is. Tab stops every eight columns; a terminal 30 wide has its last at 24.
TEST(CellWriter, MovesTakeTheShortestWay) {
  struct Case {
    const char* what;
    Moves moves;
    int fromRow, fromCol, toRow, toCol;
    const char* bytes;
  };
  const Case cases[] = {
      {"one cell right", Moves::All, 2, 3, 2, 4, "\033[C"},
      {"right onto a tab stop", Moves::All, 2, 10, 2, 16, "\t"},
      {"right to just short of a stop", Moves::All, 2, 10, 2, 15, "\t\b"},
      {"two stops on", Moves::All, 2, 3, 2, 16, "\t\t"},
      {"right without tabs", Moves::NoTabs, 2, 10, 2, 16, "\033[6C"},
      {"two cells left", Moves::All, 2, 20, 2, 18, "\b\b"},
      {"far left", Moves::All, 2, 25, 2, 8, "\r\t"},
      {"far left without cr", Moves::NoCr, 2, 25, 2, 8, "\033[17D"},
      {"to the row's start", Moves::All, 2, 25, 2, 0, "\r"},
      {"the row below", Moves::All, 2, 25, 3, 8, "\r\n\t"},
      {"two rows down", Moves::All, 1, 9, 3, 0, "\r\n\n"},
      {"the row below without cr", Moves::NoCr, 2, 25, 3, 8, "\033[4;9H"},
      {"up a row", Moves::All, 3, 8, 2, 8, "\033[3;9H"},
      {"past the last stop: no tab", Moves::All, 2, 25, 2, 29, "\033[4C"},
      {"from an unknown place", Moves::All, -1, -1, 2, 8, "\033[3;9H"},
      {"nowhere", Moves::All, 2, 8, 2, 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalStrings strings = StringsWith(c.moves);
    WriterState state;
    state.row = c.fromRow;
    state.col = c.fromCol;
    std::string out;
    platform::MoveCursor(strings, state, c.toRow, c.toCol, 30, out);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(state.row, c.toRow);
    EXPECT_EQ(state.col, c.toCol);
    FakeTerminal terminal(5, 30);
    terminal.row = std::max(c.fromRow, 0);
    terminal.col = std::max(c.fromCol, 0);
    terminal.Feed(out);
    EXPECT_EQ(terminal.row, c.toRow);
    EXPECT_EQ(terminal.col, c.toCol);
  }
}

// Two rows of cells alternating between two renditions, in a whole frame:
// each row is drawn in one, then the other's cells over both rows, so the
// frame changes rendition twice in all (the first time naming foreground
// and background together) instead of at each cell.
TEST(CellWriter, TheOtherRenditionGoesOverEveryRowAtOnce) {
  TerminalStrings strings = StringsWith(Moves::All);
  strings.wholeFrames = true;
  GlyphTable glyphs = TestGlyphs();
  const int cols = 24;
  std::vector<std::vector<Cell>> wanted(2, std::vector<Cell>(cols));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < cols; ++c)
      wanted[r][c] =
          Cell{static_cast<uint8_t>('A' + (r * cols + c) % 26), Colours(c % 2 ? 14 : 15, 1)};
  WriterState state;
  std::string out;
  platform::WriteFrame(strings, glyphs, state, cols, {{}, {}}, wanted, out);
  size_t sequences = 0;
  for (size_t at = out.find("m"); at != std::string::npos; at = out.find("m", at + 1)) ++sequences;
  EXPECT_EQ(sequences, 2u) << out;
  EXPECT_NE(out.find("\033(B\033[0;96;41m"), std::string::npos) << out;
  EXPECT_NE(out.find("\033[97m"), std::string::npos) << out;
  FakeTerminal terminal(2, cols);
  terminal.Feed(out);
  EXPECT_EQ(terminal.cells, wanted) << out;
}

// Odd and even cells in two foregrounds on one background: each change of
// colour is one sequence naming only the foreground; the background is
// named once, foreground and background together.
TEST(CellWriter, ColourChangesAreOneSequenceOfWhatChanged) {
  TerminalStrings strings = XtermStrings();
  GlyphTable glyphs = TestGlyphs();
  std::vector<Cell> after(8);
  for (int c = 0; c < 8; ++c)
    after[c] = Cell{static_cast<uint8_t>('0' + c), Colours(c % 2 ? 15 : 14, 1)};
  WriterState state;
  std::string out;
  platform::WriteRow(strings, glyphs, state, 0, 1, 80, {}, after, out);
  EXPECT_NE(out.find("\033(B\033[0;96;41m"), std::string::npos) << out;
  size_t backgrounds = 0;
  for (size_t at = out.find("41m"); at != std::string::npos; at = out.find("41m", at + 1))
    ++backgrounds;
  EXPECT_EQ(backgrounds, 1u) << out;
  EXPECT_EQ(out.find("m\033["), std::string::npos) << "two sequences in a row: " << out;

  // The same row again: nothing. One cell changed: the move and the glyph.
  std::string again;
  platform::WriteRow(strings, glyphs, state, 0, 1, 80, after, after, again);
  EXPECT_EQ(again, "");
  std::vector<Cell> one = after;
  one[4].glyph = 'X';
  std::string single;
  state.Forget();
  state.styleKnown = true;
  state.style = one[4].style;
  state.lineDrawing = WriterState::LineDrawing::Off;
  platform::WriteRow(strings, glyphs, state, 0, 1, 80, after, one, single);
  EXPECT_EQ(single, "\033[1;5HX");
}

// An attribute that ends starts again from sgr0, in the same sequence.
TEST(CellWriter, AnAttributeEndingResetsInOneSequence) {
  TerminalStrings strings = XtermStrings();
  WriterState state;
  std::string out;
  CellStyle bold = Colours(7, 4);
  bold.bold = true;
  platform::SetStyle(strings, state, bold, out);
  out.clear();
  platform::SetStyle(strings, state, Colours(7, 4), out);
  EXPECT_EQ(out, "\033(B\033[0;37;44m");
  out.clear();
  platform::SetStyle(strings, state, CellStyle{}, out);
  EXPECT_EQ(out, "\033(B\033[0;39;49m");
}

// Where writing the terminal's last cell would scroll it (am without
// xenl), that cell is left alone.
TEST(CellWriter, TheLastCellIsLeftWhereItWouldScroll) {
  TerminalStrings strings = XtermStrings();
  strings.lastCellScrolls = true;
  GlyphTable glyphs = TestGlyphs();
  std::vector<Cell> after(4, Cell{'Z', Colours(7, 0)});
  WriterState state;
  std::string out;
  platform::WriteRow(strings, glyphs, state, 1, 2, 4, {}, after, out);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'Z'), 3) << out;
  out.clear();
  platform::WriteRow(strings, glyphs, state, 0, 2, 4, {}, after, out);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'Z'), 4) << out;
}

}  // namespace

#include "platform/cell_writer.h"

#include <gtest/gtest.h>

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

// A terminal that understands what the writer may send: cup, cuf, cuf1,
// SGR, the character sets; anything else fails the test.
struct FakeTerminal {
  int rows, cols;
  std::vector<std::vector<Cell>> cells;
  std::vector<std::vector<bool>> lineDrawing;
  int row = 0, col = 0;
  CellStyle style;
  bool acs = false;
  FakeTerminal(int r, int c)
      : rows(r), cols(c), cells(r, std::vector<Cell>(c)), lineDrawing(r, std::vector<bool>(c)) {}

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
        if (final == 'm') {
          Sgr(params);
        } else if (final == 'H') {
          size_t semi = params.find(';');
          row = std::stoi(params.substr(0, semi)) - 1;
          col = std::stoi(params.substr(semi + 1)) - 1;
        } else if (final == 'C') {
          col += params.empty() ? 1 : std::stoi(params);
        } else {
          ADD_FAILURE() << "sequence ending " << final;
        }
        i = end + 1;
        continue;
      }
      ASSERT_GE(row, 0);
      ASSERT_LT(row, rows);
      ASSERT_LT(col, cols) << "written past the row";
      cells[row][col] = Cell{static_cast<uint8_t>(bytes[i]), style};
      lineDrawing[row][col] = acs;
      if (col < cols - 1) ++col;
      ++i;
    }
  }
};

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

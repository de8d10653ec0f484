// The bytes that bring a terminal row from what it shows to what it should
// show: only the cells that changed, each change of rendition as one SGR
// sequence (foreground, background and attributes together, and only what
// changed), the cursor moved the cheapest way the terminal's description
// offers. Pure: the terminal's strings come in, bytes go out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/terminal/attribute_style.h"

namespace platform {

// How a screen byte is drawn: its text, and whether it is a character of
// the terminal's line-drawing set (sent between smacs and rmacs).
struct Glyph {
  std::string text;
  bool lineDrawing = false;
};
using GlyphTable = std::array<Glyph, 256>;

// What a terminal cell shows: a glyph and how it looks. An invisible cell
// is a blank of its colours.
struct Cell {
  uint8_t glyph = ' ';
  CellStyle style;
  bool operator==(const Cell&) const = default;
};

// The terminal's strings, already expanded where they take no parameter.
struct TerminalStrings {
  std::string sgr0, bold, dim, underline, reverse, blink;
  std::string originalColours;             // op: back to the terminal's own colours
  std::array<std::string, 16> foreground;  // setaf of each colour index
  std::array<std::string, 16> background;  // setab
  std::string enterLineDrawing, exitLineDrawing;
  std::string cursorRight1;                       // cuf1
  std::function<std::string(int)> cursorRight;    // cuf n; empty string: none
  std::string cursorLeft1;                        // cub1
  std::function<std::string(int)> cursorLeft;     // cub n; empty string: none
  std::function<std::string(int, int)> cursorTo;  // cup row, column (0-based)
  // Where the terminal line passes them as they are: cr, and cud1 (used
  // only after a cr, so a newline the line turns into cr nl does no harm).
  std::string carriageReturn, lineDown;
  // ht, with the terminal's tab stops at every tabWidth-th column (the
  // host sets them so); tabWidth 0: tabs are not used.
  std::string tab;
  int tabWidth = 0;
  bool lastCellScrolls = false;  // am without xenl: the bottom-right cell is never written
  // The terminal shows only whole frames (synchronized output): a cell may
  // be drawn twice in one, as no one sees the first.
  bool wholeFrames = false;
};

// What the writer knows of the terminal between writes.
struct WriterState {
  int row = -1, col = -1;  // -1: not known (after a write at the last column, say)
  bool styleKnown = false;
  CellStyle style;
  enum class LineDrawing { Unknown, Off, On } lineDrawing = LineDrawing::Unknown;
  // Forgets everything: after others wrote to the terminal.
  void Forget() { *this = WriterState{}; }
};

// Appends the bytes that bring the terminal (after.size() rows, `columns`
// wide; each row of `after` that many cells or fewer) from showing
// `before` to showing `after`; a row of before empty: what it shows is not
// known. Where the terminal shows only whole frames, a row may be drawn in
// one rendition first and the cells of the others drawn over it after
// every row's first layer, each rendition across all rows at once.
void WriteFrame(const TerminalStrings& strings, const GlyphTable& glyphs, WriterState& state,
                int columns, const std::vector<std::vector<Cell>>& before,
                const std::vector<std::vector<Cell>>& after, std::string& out);

// The same for one terminal row `row` of `rows`.
void WriteRow(const TerminalStrings& strings, const GlyphTable& glyphs, WriterState& state, int row,
              int rows, int columns, const std::vector<Cell>& before,
              const std::vector<Cell>& after, std::string& out);

// Moves the cursor to a cell of a terminal `columns` wide, the cheapest
// way: cup, or along the row by cuf, cub, tabs and cr, or down by cr and
// cud1.
void MoveCursor(const TerminalStrings& strings, WriterState& state, int row, int col, int columns,
                std::string& out);

// Sets the rendition for the cells that follow, as one SGR sequence where
// the terminal's strings are all SGR sequences.
void SetStyle(const TerminalStrings& strings, WriterState& state, const CellStyle& style,
              std::string& out);

// The capabilities as one: their SGR sequences joined into one, after
// whatever else they hold.
std::string JoinSgr(const std::vector<std::string>& capabilities);

}  // namespace platform

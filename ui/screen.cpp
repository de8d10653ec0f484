#include "ui/screen.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/video.h"

namespace ui {

TextScreenState TextScreen;

static_assert(TextScreenState{}.VideoMode == platform::ColourVideoMode);
static_assert(TextScreenState{}.TextWindow ==
              Rect{1, 1, platform::ScreenCols, platform::ScreenRows});

namespace {

constexpr int MaxStringBytes = 255;
constexpr int RowBytes = platform::ScreenCols * 2;

// Byte offset of a 1-based cell; cells follow each other in reading order,
// so a position past column 80 lands on the next row.
int OffsetOf(int row, int col) {
  return ((row - 1) * platform::ScreenCols + (col - 1)) * 2;
}

bool OnScreen(int offset) {
  return offset >= 0 && offset < platform::ScreenBytes;
}

// Walks the bytes of S as the string writers do: at most 255 of them, one
// cell each from (row, col) on, never past the last cell of the screen.
// With `marked`, an AttrEscape switches the attribute and takes no cell.
void WriteCells(int row, int col, uint8_t attr, const std::string& s, bool marked, bool charsOnly) {
  int length = std::min(static_cast<int>(s.size()), MaxStringBytes);
  int offset = OffsetOf(row, col);
  for (int i = 0; i < length && offset < platform::ScreenBytes; ++i) {
    uint8_t byte = static_cast<uint8_t>(s[i]);
    if (marked && byte == AttrEscapeByte) {
      if (i + 1 >= length) break;  // a lone escape in last place ends the string
      attr = static_cast<uint8_t>(s[++i]);
      continue;
    }
    if (offset >= 0) {
      platform::Video.memory[offset] = byte;
      if (!charsOnly) platform::Video.memory[offset + 1] = attr;
    }
    offset += 2;
  }
}

// Rows x Cols cells from (row, col), each row starting Cols cells below the
// last in screen memory; `change` gets the offset of every cell on screen.
void ForEachCell(int row, int col, int rows, int cols, const std::function<void(int)>& change) {
  if (rows <= 0 || cols <= 0) return;
  int start = OffsetOf(row, col);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      int offset = start + r * RowBytes + c * 2;
      if (OnScreen(offset)) change(offset);
    }
}

// Copies Count bytes word by word in the direction that keeps overlapping
// areas right: forward when the source lies above the destination,
// backward otherwise.
void CopyWords(const uint8_t* source, uint8_t* dest, int count) {
  int words = count / 2;
  if (words <= 0) return;
  if (std::greater<const uint8_t*>()(source, dest)) {
    for (int w = 0; w < words; ++w) {
      dest[w * 2] = source[w * 2];
      dest[w * 2 + 1] = source[w * 2 + 1];
    }
  } else {
    for (int w = words - 1; w >= 0; --w) {
      dest[w * 2 + 1] = source[w * 2 + 1];
      dest[w * 2] = source[w * 2];
    }
  }
}

// Keeps a screen-side copy within screen memory; returns the bytes left.
int ClipToScreen(int& offset, int count, int& skipped) {
  skipped = 0;
  if (offset < 0) {
    skipped = -offset;
    offset = 0;
  }
  count -= skipped;
  count = std::min(count, platform::ScreenBytes - offset);
  return count & ~1;
}

bool InTextWindow(int row, int col) {
  return col >= TextWindow.x1 && col <= TextWindow.x2 && row >= TextWindow.y1 &&
         row <= TextWindow.y2;
}

// Moves the text window's rows up by one and blanks its bottom row: what
// output at the cursor does when it passes the bottom of the window.
void ScrollTextWindowUp() {
  int cols = TextWindow.x2 - TextWindow.x1 + 1;
  for (int row = TextWindow.y1; row < TextWindow.y2; ++row)
    CopyWords(&platform::Video.memory[OffsetOf(row + 1, TextWindow.x1)],
              &platform::Video.memory[OffsetOf(row, TextWindow.x1)], cols * 2);
  FillArea(TextWindow.y2, TextWindow.x1, 1, cols, CurrentAttr, ' ');
}

void NextLine(int& row, int& col) {
  col = TextWindow.x1;
  if (row < TextWindow.y2) {
    ++row;
  } else {
    ScrollTextWindowUp();
    row = TextWindow.y2;
  }
}

}  // namespace

std::string PlainCells(std::string text) {
  for (char& ch : text)
    if (static_cast<uint8_t>(ch) == AttrEscapeByte) ch = ' ';
  return text;
}

std::string AttrEscape(uint8_t attr) {
  return std::string{static_cast<char>(AttrEscapeByte), static_cast<char>(attr)};
}

void WriteMarked(int row, int col, uint8_t attr, const std::string& s) {
  WriteCells(row, col, attr, s, true, false);
}

int VisibleLength(const std::string& s) {
  int length = std::min(static_cast<int>(s.size()), MaxStringBytes);
  int visible = 0;
  for (int i = 0; i < length; ++i) {
    if (static_cast<uint8_t>(s[i]) == AttrEscapeByte) {
      ++i;
      continue;
    }
    ++visible;
  }
  return visible;
}

std::string VisiblePrefix(const std::string& s, int cells) {
  int length = std::min(static_cast<int>(s.size()), MaxStringBytes);
  int visible = 0, end = 0;
  while (end < length) {
    if (static_cast<uint8_t>(s[end]) == AttrEscapeByte) {
      end += 2;
      continue;
    }
    if (visible == cells) break;
    ++visible;
    ++end;
  }
  return s.substr(0, static_cast<size_t>(std::min(end, length)));
}

void WriteMarkedCentred(int row, uint8_t attr, const std::string& s) {
  WriteMarked(row, 40 - VisibleLength(s) / 2, attr, s);
}

void WriteAt(int row, int col, uint8_t attr, const std::string& s) {
  WriteCells(row, col, attr, s, false, false);
}

void WriteCentred(int row, uint8_t attr, const std::string& s) {
  int length = std::min(static_cast<int>(s.size()), MaxStringBytes);
  WriteAt(row, 40 - length / 2, attr, s);
}

void WriteChars(int row, int col, const std::string& s) {
  WriteCells(row, col, 0, s, false, true);
}

void WriteAtCursor(const std::string& s, uint8_t attr) {
  WriteAt(platform::Video.cursorRow + 1, platform::Video.cursorCol + 1, attr, s);
}

void FillArea(int row, int col, int rows, int cols, uint8_t attr, uint8_t ch) {
  ForEachCell(row, col, rows, cols, [&](int offset) {
    platform::Video.memory[offset] = ch;
    platform::Video.memory[offset + 1] = attr;
  });
}

void FillAttr(int row, int col, int rows, int cols, uint8_t attr) {
  ForEachCell(row, col, rows, cols, [&](int offset) { platform::Video.memory[offset + 1] = attr; });
}

uint8_t AttrAt(int row, int col) {
  // The cell is read directly, so the cursor never moves.
  if (row < 1 || row > platform::ScreenRows || col < 1 || col > platform::ScreenCols) return 0;
  return platform::Video.memory[OffsetOf(row, col) + 1];
}

void SetCursor(int row, int col) {
  platform::Video.cursorRow = static_cast<uint8_t>(row - 1);
  platform::Video.cursorCol = static_cast<uint8_t>(col - 1);
}

void GetCursor(int& row, int& col) {
  row = platform::Video.cursorRow + 1;
  col = platform::Video.cursorCol + 1;
}

void SetCursorShape(int visible) {
  // Only the hide bit changes, so the scan lines set last survive.
  uint16_t lines = platform::Video.cursorLines;
  if (visible)
    lines &= ~0x2000;
  else
    lines = (lines & ~0x4000) | 0x2000;
  SetCursorLines(lines);
}

void GetCursorLines(uint16_t& lines) {
  lines = platform::Video.cursorLines;
}

void SetCursorLines(uint16_t lines) {
  platform::Video.cursorLines = lines;
}

void CopyFromScreen(int sourceOffset, uint8_t* dest, int count) {
  int skipped = 0;
  count = ClipToScreen(sourceOffset, count, skipped);
  if (count <= 0) return;
  CopyWords(&platform::Video.memory[sourceOffset], dest + skipped, count);
}

void CopyToScreen(const uint8_t* source, int destOffset, int count) {
  int skipped = 0;
  count = ClipToScreen(destOffset, count, skipped);
  if (count <= 0) return;
  CopyWords(source + skipped, &platform::Video.memory[destOffset], count);
}

void SetTextWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || x1 > x2 || x2 > platform::ScreenCols) return;
  if (y1 < 1 || y1 > y2 || y2 > platform::ScreenRows) return;
  TextWindow = Rect{x1, y1, x2, y2};
  SetCursor(y1, x1);
}

void ClearTextWindow() {
  FillArea(TextWindow.y1, TextWindow.x1, TextWindow.y2 - TextWindow.y1 + 1,
           TextWindow.x2 - TextWindow.x1 + 1, CurrentAttr, ' ');
  SetCursor(TextWindow.y1, TextWindow.x1);
}

void GotoInWindow(int x, int y) {
  int row = TextWindow.y1 + y - 1;
  int col = TextWindow.x1 + x - 1;
  if (InTextWindow(row, col)) SetCursor(row, col);
}

void WriteText(const std::string& s) {
  int row = 0, col = 0;
  GetCursor(row, col);
  int length = std::min(static_cast<int>(s.size()), MaxStringBytes);
  for (int i = 0; i < length; ++i) {
    WriteAt(row, col, CurrentAttr, std::string(1, s[i]));
    if (++col > TextWindow.x2) NextLine(row, col);
  }
  SetCursor(row, col);
}

void EndLine() {
  int row = 0, col = 0;
  GetCursor(row, col);
  NextLine(row, col);
  SetCursor(row, col);
}

}  // namespace ui

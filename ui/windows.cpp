// The stack of open windows: each holds the screen rows it covers and the
// text window, attribute and cursor to put back when it closes.
#include "ui/windows.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/system.h"
#include "platform/video.h"
#include "ui/screen.h"

namespace ui {
namespace {

constexpr int RowBytes = platform::ScreenCols * 2;
// What a window record took on the heap, besides its saved rows.
constexpr uint32_t WindowRecordBytes = 25;

struct WindowRecord {
  int CursorRow = 1, CursorCol = 1;
  int BandTop = 0;  // Row - 1: the 0-based index of the window's top row
  int Left = 1;
  int BandRows = 0;  // Height + 2: the box's rows and the shadow row below
  int Width = 0;
  uint8_t Attr = 0x07;
  int SavedOffset = 0;  // where the saved rows came from (rows past row 25 are not kept)
  std::vector<uint8_t> Saved;
};

struct ScreenState {
  Rect window{1, 1, platform::ScreenCols, platform::ScreenRows};
  uint8_t attr = 0x07;
  int cursorRow = 1, cursorCol = 1;
};

// Bottom record first; back() is the window opened last.
std::vector<WindowRecord> windowStack;
ScreenState baseState;

// Stops the program when the heap has no block larger than `needed`.
void NeedMemory(uint32_t needed) {
  if (platform::LargestFreeBlock() <= needed) OutOfMemoryStop(needed);
}

}  // namespace

void SaveBackground(int row, int col, int height, int width) {
  NeedMemory(WindowRecordBytes);
  try {
    windowStack.reserve(windowStack.size() + 1);
  } catch (const std::bad_alloc&) {
    OutOfMemoryStop(WindowRecordBytes);
  }
  if (windowStack.empty()) {
    baseState.window = TextWindow;
    baseState.attr = CurrentAttr;
    GetCursor(baseState.cursorRow, baseState.cursorCol);
  }
  WindowRecord& r = windowStack.emplace_back();
  GetCursor(r.CursorRow, r.CursorCol);
  r.Attr = CurrentAttr;
  r.BandTop = row - 1;
  r.BandRows = height + 2;
  r.Left = col;
  r.Width = width;

  uint32_t bandBytes = static_cast<uint32_t>(std::max(r.BandRows, 0)) * RowBytes;
  NeedMemory(bandBytes);
  int first = std::max(r.BandTop, 0);
  int end = std::min(r.BandTop + r.BandRows, platform::ScreenRows);
  int rows = std::max(end - first, 0);
  try {
    r.Saved.resize(static_cast<size_t>(rows) * RowBytes);
  } catch (const std::bad_alloc&) {
    OutOfMemoryStop(bandBytes);
  }
  r.SavedOffset = first * RowBytes;
  CopyFromScreen(r.SavedOffset, r.Saved.data(), static_cast<int>(r.Saved.size()));
}

void OpenWindow(int row, int col, int height, int width, uint8_t attr, int style,
                const std::string& title, uint8_t titleAttr, bool shadow, bool explode) {
  SaveBackground(row, col, height, width);
  if (explode)
    ExplodeBox(row, col, height, width, attr, style, shadow);
  else
    DrawBox(row, col, height, width, attr, style, shadow);
  if (!title.empty()) {
    std::string t = "[ " + AttrEscape(titleAttr) + title + AttrEscape(attr) + " ]";
    if (t.size() > 255) t.resize(255);
    WriteMarked(row, col + width / 2 - VisibleLength(t) / 2, attr, t);
  }
  SetTextWindow(col + 1, row + 1, col + width - 1, row + height - 1);
}

void CloseWindow() {
  if (windowStack.empty()) return;
  WindowRecord r = std::move(windowStack.back());
  windowStack.pop_back();
  CopyToScreen(r.Saved.data(), r.SavedOffset, static_cast<int>(r.Saved.size()));
  CurrentAttr = r.Attr;
  SetCursor(r.CursorRow, r.CursorCol);
  // The text window takes the closed window's band, columns Col to
  // Col + Width and rows Row - 1 to Row + Height + 1, where that rectangle
  // fits the screen; otherwise it stays.
  SetTextWindow(r.Left, r.BandTop, r.Left + r.Width, r.BandTop + r.BandRows);
  if (windowStack.empty()) {
    SetTextWindow(baseState.window.x1, baseState.window.y1, baseState.window.x2,
                  baseState.window.y2);
    CurrentAttr = baseState.attr;
    SetCursor(baseState.cursorRow, baseState.cursorCol);
  }
}

void OutOfMemoryStop(uint32_t needed) {
  SetTextWindow(1, 1, platform::ScreenCols, platform::ScreenRows);
  CurrentAttr = 0x07;
  ClearTextWindow();
  std::string line = "Dexlon Error: Out of Memory - " + std::to_string(needed) + " needed, " +
                     std::to_string(platform::LargestFreeBlock()) + " available.";
  WriteText(line);
  EndLine();
  SetCursorShape(1);
  // The terminal host shows the same line in the shell once the screen is gone.
  platform::WriteConsoleLine(line);
  platform::ExitProgram(1);
}

void EmptyWindowStack() {
  windowStack.clear();
  windowStack.shrink_to_fit();
  baseState = ScreenState{};
}

int OpenWindowCount() {
  return static_cast<int>(windowStack.size());
}

}  // namespace ui

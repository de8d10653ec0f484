// Framed boxes in five styles with an optional shadow, boxes that grow from
// their centre, the stack of open windows that each save the screen rows
// they cover, and the vertical scroll bar.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

void DrawBox(int row, int col, int height, int width, uint8_t attr, int style, bool shadow);
void ExplodeBox(int row, int col, int height, int width, uint8_t attr, int style, bool shadow);
void OpenWindow(int row, int col, int height, int width, uint8_t attr, int style,
                const std::string& title, uint8_t titleAttr, bool shadow, bool explode);
void CloseWindow();
void SaveBackground(int row, int col, int height, int width);
[[noreturn]] void OutOfMemoryStop(uint32_t needed);
void DrawScrollBar(int row, int col, int height, uint8_t attr, int64_t current, int64_t total);

// Drops every open window without restoring the screen (start-up, tests).
void EmptyWindowStack();

// How many windows are open (for callers that must close to a level, and tests).
int OpenWindowCount();

// Number of frames the last ExplodeBox drew (tests).
int LastExplodeFrames();

}  // namespace ui

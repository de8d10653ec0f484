// A clean toolkit on the headless host for the line editor, prompt and file
// selector tests: a blank colour screen, an empty key queue, the mouse as
// the test asks, the toolkit started as the program starts it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "ui/line_editor.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace prompt_tests {

// The code page 437 bytes of row, columns from..to (1-based, inclusive).
inline std::string Cells(int row, int from, int to) {
  std::string out;
  for (int col = from; col <= to; ++col)
    out += static_cast<char>(platform::HeadlessHost::Char(row, col));
  return out;
}

inline uint8_t Attr(int row, int col) {
  return platform::HeadlessHost::Attr(row, col);
}

// A row as UTF-8, trailing blanks removed.
inline std::string Line(int row) {
  return platform::HeadlessHost::Line(row);
}

class PromptTest : public ::testing::Test {
 protected:
  // Starts the toolkit; call again to change the mouse or the display.
  void Start(bool mouse = false, uint8_t videoMode = platform::ColourVideoMode) {
    platform::ResetVideo(videoMode);
    platform::ResetKeyboard();
    host_.SetMouseAvailable(mouse);
    platform::InstallMouseDriver(mouse);
    platform::SetHost(&host_);
    ui::ResetToolkit();
    ui::ResetLineEditor();
    ui::InitToolkit();
  }

  void SetUp() override { Start(); }
  void TearDown() override { platform::SetHost(nullptr); }

  platform::HeadlessHost host_;
};

}  // namespace prompt_tests

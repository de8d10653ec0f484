// Every toolkit test starts on a fresh headless machine: a blank colour
// screen, an empty key queue, a mouse driver, the toolkit reset.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/video.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/windows.h"

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHost(&host);
    platform::ResetKeyboard();
    platform::ResetVideo(platform::ColourVideoMode);
    platform::InstallMouseDriver(true);
    platform::SetHeapLimitForTests(std::nullopt);
    platform::ClearConsoleLines();
    ui::ResetToolkit();
  }
  void TearDown() override {
    ui::ResetToolkit();
    platform::SetHeapLimitForTests(std::nullopt);
    platform::SetHost(nullptr);
  }

  // The screen as it is now, characters and attributes.
  static std::array<uint8_t, platform::ScreenBytes> Snapshot() { return platform::Video.memory; }

  static std::pair<int, int> Cursor() {
    int row = 0, col = 0;
    ui::GetCursor(row, col);
    return {row, col};
  }

  // The raw bytes of columns c1..c2 of a row: characters, or attributes.
  static std::string Chars(int row, int c1, int c2) { return Cells(row, c1, c2, 0); }
  static std::string Attrs(int row, int c1, int c2) { return Cells(row, c1, c2, 1); }

  // Paints every cell with a pattern of characters and attributes, so any
  // cell that a restore misses shows up.
  static void PaintPattern() {
    for (int i = 0; i < platform::ScreenBytes; i += 2) {
      platform::Video.memory[i] = static_cast<uint8_t>('A' + (i / 2) % 26);
      platform::Video.memory[i + 1] = static_cast<uint8_t>(0x10 + (i / 2) % 0x60);
    }
  }

  platform::HeadlessHost host;

 private:
  static std::string Cells(int row, int c1, int c2, int part) {
    std::string bytes;
    for (int col = c1; col <= c2; ++col)
      bytes += static_cast<char>(platform::Video.memory[((row - 1) * 80 + col - 1) * 2 + part]);
    return bytes;
  }
};

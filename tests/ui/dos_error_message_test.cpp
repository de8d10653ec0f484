#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "tests/support/fixtures.h"
#include "tests/ui/prompt_fixture.h"
#include "ui/line_editor.h"
#include "ui/windows.h"

namespace prompt_tests {
namespace {

constexpr uint8_t BoxAttr = 0x4F;

using DosErrorMessageTest = PromptTest;

TEST_F(DosErrorMessageTest, CodeZeroShowsNothing) {
  std::string before = platform::HeadlessHost::ScreenText();
  uint32_t start = platform::MillisecondsNow();
  EXPECT_TRUE(ui::DosErrorMessage(0, BoxAttr));
  EXPECT_EQ(platform::HeadlessHost::ScreenText(), before);
  EXPECT_EQ(platform::MillisecondsNow(), start);
  EXPECT_EQ(host_.Presents(), 0);
}

// "File not found" is 14 characters: the box covers columns 31-49 and rows
// 10-14, the text starts at column 33 of row 12.
TEST_F(DosErrorMessageTest, ShowsTheTextInAnIoErrorBoxForFiveSeconds) {
  std::string before = platform::HeadlessHost::ScreenText();
  host_.Check([] {
    EXPECT_EQ(Cells(12, 33, 46), "File not found");
    EXPECT_EQ(Attr(12, 33), BoxAttr);
    EXPECT_NE(Line(10).find("I/O Error"), std::string::npos);
    for (int row = 10; row <= 14; ++row) {
      EXPECT_EQ(Attr(row, 31), BoxAttr) << row;
      EXPECT_EQ(Attr(row, 49), BoxAttr) << row;
      EXPECT_EQ(Attr(row, 51), 0x07) << row;
    }
    EXPECT_EQ(Attr(9, 40), 0x07);
    EXPECT_TRUE(platform::CursorHidden());
  });
  uint32_t start = platform::MillisecondsNow();
  EXPECT_FALSE(ui::DosErrorMessage(2, BoxAttr));
  uint32_t shown = platform::MillisecondsNow() - start;
  EXPECT_GE(shown, 4000u);
  EXPECT_LE(shown, 5000u);
  EXPECT_EQ(platform::HeadlessHost::ScreenText(), before);
  EXPECT_EQ(ui::OpenWindowCount(), 0);
  EXPECT_FALSE(platform::CursorHidden());
}

TEST_F(DosErrorMessageTest, AKeyEndsItEarlyAndIsSwallowed) {
  host_.Pause(1200).Key("x");
  uint32_t start = platform::MillisecondsNow();
  EXPECT_FALSE(ui::DosErrorMessage(5, BoxAttr));
  EXPECT_LT(platform::MillisecondsNow() - start, 2000u);
  EXPECT_EQ(platform::QueuedKeys(), 0);
}

TEST_F(DosErrorMessageTest, TheLongestTextFitsItsBox) {
  const std::string text = "Absolute Read/Write Invalid on Network";
  host_.Check([&] { EXPECT_EQ(Cells(12, 21, 58), text); });
  ui::DosErrorMessage(513, BoxAttr);
}

// DOS function codes, file layer codes, disk error words, and codes the
// table lacks (among them the words of a drive not ready or without the
// sector) get the generic text.
TEST_F(DosErrorMessageTest, CodesAndTheirTexts) {
  const std::pair<uint16_t, const char*> texts[] = {
      {2, "File not found"},
      {18, "No more files"},
      {100, "Disk read error"},
      {106, "Invalid numeric format"},
      {256, "Invalid on Networked Drive"},
      {1, "Unknown error reading disk"},
      {7, "Unknown error reading disk"},
      {0x8002, "Unknown error reading disk"},
      {0x0408, "Unknown error reading disk"},
  };
  for (auto [code, text] : texts) EXPECT_EQ(ui::DosErrorText(code), text) << code;
}

// The codes come from the platform's file services, so a real failure is
// told by its real reason.
TEST_F(DosErrorMessageTest, RealFailuresShowTheirReason) {
  testing_support::TempDir dir;
  std::ofstream(dir / "locked") << "x";
  std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read);
  platform::FileHandle handle;
  EXPECT_EQ(
      ui::DosErrorText(platform::DosOpen(dir / "missing", platform::AccessMode::Read, handle)),
      "File not found");
  EXPECT_EQ(
      ui::DosErrorText(platform::DosOpen(dir / "no/such", platform::AccessMode::Read, handle)),
      "Path not found");
  EXPECT_EQ(
      ui::DosErrorText(platform::DosOpen(dir / "locked", platform::AccessMode::ReadWrite, handle)),
      "Access denied");
}

}  // namespace
}  // namespace prompt_tests

// WriteSector on its own, on the headless host: a target opened and its
// sector read as the main screen would have done, the toolkit and colours
// started as the program starts them, the user's answer scripted.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "edit/write_sector.h"
#include "platform/mouse_driver.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "ui/screen.h"

namespace edit_tests {

// The colour table's attributes of the roles the write shows.
constexpr uint8_t Role1 = 0x4F;
constexpr uint8_t Role2 = 0x4E;
constexpr uint8_t Role3 = 0x1F;
constexpr uint8_t Role4 = 0x1E;

const platform::ToneRecord BeepTone{975, 190};

// The 1-based column where `text` (code page 437 bytes) starts on a row, or 0.
inline int FindOnRow(int row, const std::string& text) {
  for (int col = 1; col + static_cast<int>(text.size()) - 1 <= 80; ++col) {
    bool same = true;
    for (size_t i = 0; i < text.size() && same; ++i)
      same = platform::HeadlessHost::Char(row, col + static_cast<int>(i)) ==
             static_cast<uint8_t>(text[i]);
    if (same) return col;
  }
  return 0;
}

class WriteTest : public testing_support::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    host.SetMouseAvailable(false);
    platform::SetHost(&host);
    platform::InstallMouseDriver(false);
    ui::InitToolkit();
    config::CopyOptions();
    config::ApplyColourScheme(true);
  }
  void TearDown() override {
    sectors::CloseTarget();
    platform::SetHost(nullptr);
    EditorTest::TearDown();
  }

  // Opens a file or a drive and reads `sector` into SectorBuffer.
  void OpenAt(const std::string& name, int32_t sector) {
    ASSERT_EQ(sectors::OpenTargetByName(name), sectors::OpenResult::Opened) << name;
    sectors::CurrentSector = sector;
    ASSERT_EQ(sectors::ReadSectorData().status, sectors::ReadStatus::Ok);
  }

  // WriteSector, with the script used up by it.
  edit::WriteOutcome Write() {
    edit::WriteOutcome outcome = edit::WriteSector();
    EXPECT_TRUE(host.ScriptDone()) << "the script was not used up";
    return outcome;
  }

  // Checks, while it is open, the failure message box: its text on row 12
  // in role 3, centred in a box of role 4.
  void ExpectFailureMessage(const std::string& text) {
    host.Check([text] {
      int col = FindOnRow(12, text);
      ASSERT_GT(col, 0) << "row 12: " << platform::HeadlessHost::Line(12);
      EXPECT_EQ(col, 40 - static_cast<int>(text.size()) / 2);
      EXPECT_EQ(platform::HeadlessHost::Attr(12, col), Role3);
      EXPECT_EQ(platform::HeadlessHost::Attr(12, col - 2), Role4);
      EXPECT_EQ(platform::HeadlessHost::Attr(10, col), Role4);
    });
  }
};

}  // namespace edit_tests

/*
 * Checks which attribute table comes into use in colour and in monochrome mode, and that the
 * roles, their two-byte escapes, the border register and the help window attributes agree with it.
 * All of these are global state, so the fixture resets configuration, scheme and video before each
 * test. A test then applies a mode and reads the results back.
 */
#include "config/colour_scheme.h"

#include <gtest/gtest.h>

#include "config/config_block.h"
#include "platform/video.h"
#include "ui/line_editor.h"

namespace {

std::vector<uint8_t> Roles() {
  std::vector<uint8_t> attrs;
  // Roles count from 1, so role n stands at index n - 1 of the expected lists.
  for (int role = 1; role <= config::ColourRoleCount; ++role)
    attrs.push_back(config::RoleAttr(role));
  return attrs;
}

class ColourScheme : public ::testing::Test {
 protected:
  void SetUp() override {
    config::ResetConfig();
    config::ResetColourScheme();
    platform::ResetVideo(platform::ColourVideoMode);
  }
  void TearDown() override { config::ResetConfig(); }
};

TEST_F(ColourScheme, ColourModeTakesTheSavedTableAndSetsTheBorder) {
  platform::Video.colourSelect = 0x40;
  config::ApplyColourScheme(true);
  EXPECT_EQ(Roles(), (std::vector<uint8_t>{0x4F, 0x4E, 0x1F, 0x1E, 0x2F, 0x1D, 0x01, 0x9A, 0x1B,
                                           0x1E, 0x4F}));
  EXPECT_EQ(platform::Video.colourSelect, 0x01);
  EXPECT_EQ(config::RoleEscape(config::RoleFilename), std::string("\xFF\x4F", 2));
  EXPECT_EQ(config::RoleEscape(config::RoleFound), std::string("\xFF\x9A", 2));
}

TEST_F(ColourScheme, MonochromeTakesTheFactoryTableAndLeavesTheBorder) {
  config::ApplyColourScheme(true);
  // Set after the colour call, to a value neither table gives role 7 (0x01 and 0x00), so a write
  // by the monochrome call would show.
  platform::Video.colourSelect = 0x05;
  config::ApplyColourScheme(false);
  EXPECT_EQ(Roles(), (std::vector<uint8_t>{0x0F, 0x07, 0x07, 0x0F, 0x07, 0x70, 0x00, 0x8F, 0x07,
                                           0x0F, 0x70}));
  EXPECT_EQ(platform::Video.colourSelect, 0x05);
  EXPECT_EQ(config::RoleEscape(config::RoleChanged), std::string("\xFF\x70", 2));
  // The toolkit's help window takes roles 9 and 10.
  EXPECT_EQ(ui::HelpNormalAttr, 0x07);
  EXPECT_EQ(ui::HelpBrightAttr, 0x0F);
}

TEST_F(ColourScheme, ColourModeFollowsChangesToTheSavedTable) {
  // What the customization screen keeps in memory comes back with Ins.
  config::ConfigRecord()[config::RecordSavedColourTable + 2] = 0xFF;
  // Monochrome first puts 0x07 into role 3 (offset 2 of the table), so the 0xFF below must come
  // from reading the saved table again.
  config::ApplyColourScheme(false);
  config::ApplyColourScheme(true);
  EXPECT_EQ(config::RoleAttr(config::RoleHeadingOdd), 0xFF);
  EXPECT_EQ(config::RoleEscape(config::RoleHeadingOdd), std::string("\xFF\xFF", 2));
}

TEST_F(ColourScheme, EscapesAreBuiltFromTheLowByteOnly) {
  // The escape keeps 0x34 and drops 0x12.
  config::RoleColours[config::RoleWait] = 0x1234;
  config::RebuildRoleEscapes();
  EXPECT_EQ(config::RoleEscape(config::RoleWait), std::string("\xFF\x34", 2));
}

}  // namespace

// Edit mode as the user meets it: the whole program on the headless host,
// with helpers that read a byte's three cells and the cursor.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "edit/edit_mode.h"
#include "edit/write_sector.h"
#include "platform/video.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "view/sector_view.h"

namespace edit_tests {

// The colour table's attributes.
constexpr uint8_t Even = 0x1E;        // role 4
constexpr uint8_t Odd = 0x1F;         // role 3
constexpr uint8_t Changed = 0x1D;     // role 6
constexpr uint8_t Cursor = 0x4F;      // role 11
constexpr uint8_t Name = 0x4F;        // role 1
constexpr uint8_t Dialog = 0x4E;      // role 2
constexpr uint8_t HelpNormal = 0x1B;  // role 9
constexpr uint8_t HelpBright = 0x1E;  // role 10

const platform::ToneRecord ClickTone{1000, 10};

// Byte o of the sector as the dump shows it: two hex digits and its character.
inline std::string ByteCells(int o) {
  using platform::HeadlessHost;
  std::string cells;
  cells += static_cast<char>(HeadlessHost::Char(view::DumpRow(o), view::HexColumn(o)));
  cells += static_cast<char>(HeadlessHost::Char(view::DumpRow(o), view::HexColumn(o) + 1));
  cells += static_cast<char>(HeadlessHost::Char(view::DumpRow(o), view::CharColumn(o)));
  return cells;
}

// The attributes of byte o's three cells.
inline std::vector<uint8_t> ByteAttrs(int o) {
  using platform::HeadlessHost;
  return {HeadlessHost::Attr(view::DumpRow(o), view::HexColumn(o)),
          HeadlessHost::Attr(view::DumpRow(o), view::HexColumn(o) + 1),
          HeadlessHost::Attr(view::DumpRow(o), view::CharColumn(o))};
}

inline std::vector<uint8_t> Three(uint8_t attr) {
  return {attr, attr, attr};
}

// The hardware cursor, 1-based (row, column).
inline std::pair<int, int> HardwareCursor() {
  return {platform::Video.cursorRow + 1, platform::Video.cursorCol + 1};
}

// Where the cursor stands for byte o: on its high or low hex digit, or on
// its character.
inline std::pair<int, int> OnHigh(int o) {
  return {view::DumpRow(o), view::HexColumn(o)};
}
inline std::pair<int, int> OnLow(int o) {
  return {view::DumpRow(o), view::HexColumn(o) + 1};
}
inline std::pair<int, int> OnChar(int o) {
  return {view::DumpRow(o), view::CharColumn(o)};
}

inline std::array<uint8_t, platform::ScreenBytes> Snapshot() {
  return platform::Video.memory;
}

using EditScreenTest = testing_support::EditorTest;

}  // namespace edit_tests

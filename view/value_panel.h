// The value inspector's panel: what the bytes at one offset of the current
// sector mean, in a framed panel over the half of the dump that the offset
// is not in, so the byte itself (and the edit cursor on it) stays in view.
// The panel keeps the cells it covers and gives them back when it goes.
#pragma once

#include <array>
#include <cstdint>

namespace view {

// The dump's rows are 3 to 24: the panel takes rows 3-12 or 14-23 (row 24
// keeps edit mode's offsets), ten rows of 160 screen bytes.
constexpr int ValuePanelRows = 10;
constexpr int ValuePanelBytes = ValuePanelRows * 160;

struct ValuePanelState {
  bool Shown = false;
  int Top = 0;  // its first row while shown
  std::array<uint8_t, ValuePanelBytes> Covered{};
  bool operator==(const ValuePanelState&) const = default;
};

extern ValuePanelState ValuePanel;

// Shows (or moves and redraws) the panel for the byte at this offset of
// SectorBuffer; only the bytes up to ValidBytes are read.
void ShowValuePanel(int offset);

// Gives the covered cells back; nothing when the panel is not shown.
void HideValuePanel();

// The panel's first row for an offset: the half of the dump it is not in.
int ValuePanelTop(int offset);

void ResetValuePanel();

}  // namespace view

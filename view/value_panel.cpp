#include "view/value_panel.h"

#include <string>

#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/byte_values.h"
#include "view/number_text.h"
#include "view/sector_view.h"

namespace view {

ValuePanelState ValuePanel;

namespace {

constexpr int RowBytes = 160;

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? text : text.substr(first);
}

std::string Title(int offset) {
  const int64_t absolute = sectors::CurrentSector * int64_t{sectors::SectorSize} + offset;
  return "Values at byte " + Trimmed(NumberText16(static_cast<uint16_t>(offset))) + ", Abs. " +
         Trimmed(NumberText64(absolute));
}

void Draw(int offset) {
  const uint8_t attr = config::RoleAttr(config::RoleHelpNormal);
  const uint8_t bright = config::RoleAttr(config::RoleHelpBright);
  const int top = ValuePanel.Top;
  ui::FillArea(top, 1, ValuePanelRows, 80, attr, ' ');
  ui::DrawBox(top, 1, ValuePanelRows - 1, 79, attr, 1, false);
  const std::string title =
      "[ " + ui::AttrEscape(bright) + Title(offset) + ui::AttrEscape(attr) + " ]";
  ui::WriteMarked(top, 40 - ui::VisibleLength(title) / 2, attr, title);
  const int available = offset < sectors::ValidBytes ? sectors::ValidBytes - offset : 0;
  const uint8_t* bytes = sectors::SectorBuffer.data() + offset;
  int row = top + 1;
  for (const std::string& line : DescribeBytes(bytes, available, config::HexValues))
    ui::WriteAt(row++, 3, attr, line);
}

}  // namespace

int ValuePanelTop(int offset) {
  return DumpRow(offset) <= 13 ? 14 : 3;
}

void ShowValuePanel(int offset) {
  const int top = ValuePanelTop(offset);
  if (ValuePanel.Shown && ValuePanel.Top != top) HideValuePanel();
  if (!ValuePanel.Shown) {
    ValuePanel.Top = top;
    ui::CopyFromScreen((top - 1) * RowBytes, ValuePanel.Covered.data(), ValuePanelBytes);
    ValuePanel.Shown = true;
  }
  Draw(offset);
}

void HideValuePanel() {
  if (!ValuePanel.Shown) return;
  ui::CopyToScreen(ValuePanel.Covered.data(), (ValuePanel.Top - 1) * RowBytes, ValuePanelBytes);
  ValuePanel.Shown = false;
}

void ResetValuePanel() {
  ValuePanel = {};
}

}  // namespace view

#include "view/difference_marks.h"

#include <array>
#include <bitset>
#include <string>

#include "config/colour_scheme.h"
#include "sectors/comparison.h"
#include "sectors/diff_scan.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/screen_name.h"
#include "view/main_frame.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace view {

DifferenceMarksState DifferenceMarks;

namespace {

// The name and the cell share the name field: from column 5 to one blank
// before the sector text, the cell at its end.
constexpr int NameColumn = 5, CellWidth = 10;

int CellColumn() {
  return SectorTextColumn() - 1 - CellWidth;
}

uint8_t BaseAttr(int o) {
  return config::RoleAttr(o % 24 % 2 == 0 ? config::RoleEvenMain : config::RoleHeadingOdd);
}

void PaintByte(int o, uint8_t attr) {
  ui::FillAttr(DumpRow(o), HexColumn(o), 1, 2, attr);
  ui::FillAttr(DumpRow(o), CharColumn(o), 1, 1, attr);
}

// The name as the frame shows it (the file's own name when the path is
// long), cut to the room the cell leaves, its end kept.
std::string ShortName(const std::string& targetName) {
  return NameInWidth(DisplayName(ui::ScreenName(targetName)), CellColumn() - 1 - NameColumn);
}

std::string CellText(int64_t sector) {
  if (!DifferenceMarks.compared || DifferenceMarks.sector != sector) return "";
  if (!DifferenceMarks.otherHasIt) return "no other";
  switch (DifferenceMarks.result.verdict) {
    case sectors::Verdict::Equal:
      return "same";
    case sectors::Verdict::Unknown:
      return "unknown";
    case sectors::Verdict::Different:
      break;
  }
  return std::to_string(DifferenceMarks.result.differingBytes) + " differ";
}

}  // namespace

void PaintDifferences() {
  if (!sectors::Comparison.Open) return;
  // The zeros of a sector the shown side could not read are none of its
  // bytes: nothing is compared with them, and the other side is not read.
  const bool shownRead = !sectors::Unreadable;
  std::array<uint8_t, sectors::SectorSize> other{};
  int otherValid = 0;
  const bool otherOk =
      shownRead && sectors::ReadOtherSector(sectors::CurrentSector, other.data(), otherValid);
  DifferenceMarks.compared = true;
  DifferenceMarks.sector = sectors::CurrentSector;
  DifferenceMarks.otherHasIt = sectors::CurrentSector <= sectors::OtherLastSector();
  DifferenceMarks.result = sectors::CompareBytes(sectors::SectorBuffer.data(), sectors::ValidBytes,
                                                 shownRead, other.data(), otherValid, otherOk);
  std::bitset<sectors::SectorSize> differing;
  if (DifferenceMarks.result.verdict == sectors::Verdict::Different)
    for (int o = 0; o < sectors::SectorSize; ++o)
      differing[o] =
          o < sectors::ValidBytes && (o >= otherValid || other[o] != sectors::SectorBuffer[o]);
  // An unreadable sector's mark has painted every cell in its own colour.
  const bool giveBack = !SectorView.MarkShown;
  for (int o = 0; o < sectors::SectorSize; ++o) {
    if (differing[o])
      PaintByte(o, config::RoleAttr(config::RoleChanged));
    else if (DifferenceMarks.painted[o] && giveBack)
      PaintByte(o, BaseAttr(o));
  }
  DifferenceMarks.painted = differing;
  DrawComparisonCell();
}

void DrawComparisonCell() {
  DrawComparisonCellAt(sectors::CurrentSector);
}

void DrawComparisonCellAt(int64_t sector) {
  if (!sectors::Comparison.Open) return;
  std::string name = ShortName(sectors::TargetName);
  name.resize(static_cast<size_t>(CellColumn() - NameColumn), ' ');
  ui::WriteAt(2, NameColumn, config::RoleAttr(config::RoleFilename), name);
  std::string cell = CellText(sector);
  cell.resize(CellWidth, ' ');
  ui::WriteAt(2, CellColumn(), config::RoleAttr(config::RoleSectorDialog), cell);
}

void ClearDifferences() {
  for (int o = 0; o < sectors::SectorSize; ++o)
    if (DifferenceMarks.painted[o]) PaintByte(o, BaseAttr(o));
  ui::WriteAt(2, CellColumn(), config::RoleAttr(config::RoleFilename), std::string(CellWidth, ' '));
  DifferenceMarks = {};
}

int DifferingBytes() {
  if (!DifferenceMarks.compared || DifferenceMarks.result.verdict == sectors::Verdict::Unknown)
    return -1;
  return DifferenceMarks.result.differingBytes;
}

void ResetDifferenceMarks() {
  DifferenceMarks = {};
}

}  // namespace view

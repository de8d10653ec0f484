/*
 * Draws the current sector as a hex and character dump, with its offset ruler and display toggles.
 * Characters go out row by row through WriteChars, while colours are set separately through
 * FillAttr. DrawSector chooses between the bytes and the mark for an unreadable sector.
 * SectorView.MarkShown remembers that the mark was drawn, so that the next drawing of bytes
 * restores the normal colours first.
 */
#include "view/sector_view.h"

#include <algorithm>
#include <string>

#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "view/difference_marks.h"
#include "view/layout_hint.h"
#include "view/number_text.h"
#include "view/status_line.h"

namespace view {

SectorViewState SectorView;

namespace {

constexpr int BytesPerRow = 24;
constexpr int DumpRows = 22;
constexpr int DumpLineLength = 73;  // 48 hex digits, a blank, 24 characters

bool Printable(uint8_t b) {
  return b >= 32 && b <= 126;
}

bool International(uint8_t b) {
  return (b >= 32 && b <= 168) || (b >= 224 && b <= 237);
}

uint8_t Attr(int role) {
  return config::RoleAttr(role);
}

void PaintRecords() {
  const int64_t length = RecordLength;
  if (length < 1) return;
  const int64_t base = sectors::CurrentSector * sectors::SectorSize;
  for (int o = 0; o < sectors::ValidBytes; ++o) {
    // Counted from the start of the target, so records run on across sectors: with length 100 and
    // 512-byte sectors, sector 1 starts a record at o = 88, which is byte 600.
    if ((base + o) % length == 0) RecordColourFlag = !RecordColourFlag;
    uint8_t attr = Attr(RecordColourFlag ? config::RoleHeadingOdd : config::RoleEvenMain);
    ui::FillAttr(DumpRow(o), CharColumn(o), 1, 1, attr);
    ui::FillAttr(DumpRow(o), HexColumn(o), 1, 2, attr);
  }
}

// An unreadable sector has no bytes to show: its cells hold a mark no byte
// is drawn as, in the colour of the "Wait" message, and the colours of the
// dump come back with the next readable sector.
constexpr char UnreadableHex[] = "??";
constexpr char UnreadableChar = '\xB1';  // a shaded block

void DrawUnreadable() {
  std::string line(DumpLineLength, ' ');
  for (int k = 0; k < BytesPerRow; ++k) {
    line[2 * k] = UnreadableHex[0];
    line[2 * k + 1] = UnreadableHex[1];
    // The line starts at column 7, so index 49 is column 56, CharColumn(0).
    line[49 + k] = UnreadableChar;
  }
  for (int row = 0; row < DumpRows; ++row) {
    // With 512 valid bytes the last row has 512 - 21 * 24 = 8; a row wholly past the end comes out
    // at 0 or below and is blanked.
    const int bytes = std::min(BytesPerRow, sectors::ValidBytes - row * BytesPerRow);
    std::string shown = line;
    for (int k = std::max(bytes, 0); k < BytesPerRow; ++k) {
      shown[2 * k] = shown[2 * k + 1] = ' ';
      shown[49 + k] = ' ';
    }
    ui::WriteChars(3 + row, 7, shown);
  }
  ui::FillAttr(3, 7, DumpRows, 48, Attr(config::RoleWait));
  ui::FillAttr(3, 56, DumpRows, 24, Attr(config::RoleWait));
  SectorView.MarkShown = true;
}

}  // namespace

uint8_t DumpChar(uint8_t b) {
  if (Printable(b) || ShowAllChars) return b;
  if (config::InternationalChars && International(b)) return b;
  return '.';
}

void DrawSector() {
  if (!sectors::Unreadable) {
    DrawSectorBytes();
    return;
  }
  ui::WriteAt(2, 64, Attr(config::RoleWait), " WAIT ");
  DrawUnreadable();
  PaintDifferences();  // unknown: the other side has nothing to be compared with
  ui::WriteAt(2, 64, Attr(config::RoleFilename), " Read ");
  DrawEndMarker();
  DrawLayoutHint();
}

void DrawSectorBytes() {
  ui::WriteAt(2, 64, Attr(config::RoleWait), " WAIT ");
  // WriteChars leaves colours alone, so the mark's colour would stay on the bytes; the reset must
  // precede the highlights painted below.
  if (SectorView.MarkShown) {
    SectorView.MarkShown = false;
    ResetDumpColours();
  }
  for (int row = 0; row < DumpRows; ++row) {
    std::string line(DumpLineLength, ' ');
    for (int k = 0; k < BytesPerRow; ++k) {
      int o = row * BytesPerRow + k;
      if (o >= sectors::ValidBytes || o >= sectors::SectorSize) continue;
      uint8_t b = sectors::SectorBuffer[o];
      std::string hex = HexText8(b);
      line[2 * k] = hex[0];
      line[2 * k + 1] = hex[1];
      line[49 + k] = static_cast<char>(DumpChar(b));
    }
    ui::WriteChars(3 + row, 7, line);
  }
  ui::WriteAt(2, 64, Attr(config::RoleFilename), " Read ");
  DrawEndMarker();
  // PaintRecords recolours each valid byte, so it has to run before PaintDifferences or it would
  // cover the marks.
  if (RecordHighlight) PaintRecords();
  PaintDifferences();
  DrawLayoutHint();
}

void ResetDumpColours() {
  for (int k = 0; k < BytesPerRow; ++k) {
    uint8_t attr = Attr(k % 2 == 0 ? config::RoleEvenMain : config::RoleHeadingOdd);
    ui::FillAttr(3, HexColumn(k), DumpRows, 2, attr);
    ui::FillAttr(3, CharColumn(k), DumpRows, 1, attr);
  }
  ui::FillAttr(3, 55, DumpRows, 1, Attr(config::RoleHeadingOdd));
}

void DrawRuler() {
  for (int o = 0; o < sectors::SectorSize; o += BytesPerRow) {
    std::string text;
    if (config::HexValues) {
      // Sector offsets stay below 4096, so the dropped first digit is 0: 24 gives 0018, then 018.
      text = HexText16(static_cast<uint16_t>(o)).substr(1, 3);
    } else {
      text = std::to_string(o);
      // Needs an offset of at most three digits, else the unsigned difference wraps.
      text.insert(0, 3 - text.size(), ' ');
    }
    text += '\xFA';
    ui::WriteAt(DumpRow(o), 3, Attr(config::RoleHeadingOdd), text);
  }
}

void ToggleShowAll() {
  ShowAllChars = !ShowAllChars;
  DrawSector();
}

void ToggleHexValues() {
  // The dump is hexadecimal in both radixes, so only the numbers around it are redrawn.
  config::HexValues = !config::HexValues;
  DrawStatusLine();
  DrawRuler();
}

void ToggleInternational() {
  config::InternationalChars = !config::InternationalChars;
  DrawSector();
  DrawStatusLine();
  DrawRuler();
}

int DumpOffsetAt(int row, int col, bool& inHex) {
  if (row < DumpRow(0) || row > DumpRow(511)) return -1;
  int offset = -1;
  inHex = col >= HexColumn(0) && col <= HexColumn(23) + 1;
  // A byte takes two cells: row 4, column 10 gives 24 + 3 / 2 = 25.
  if (inHex) offset = (row - DumpRow(0)) * 24 + (col - HexColumn(0)) / 2;
  if (col >= CharColumn(0) && col <= CharColumn(23))
    offset = (row - DumpRow(0)) * 24 + col - CharColumn(0);
  // The last row has room for 24 bytes but holds 8, so column 64 there would be offset 512 and
  // gives -1.
  return offset < 512 ? offset : -1;
}

void ResetSectorView() {
  // Assigned in place, so references such as ShowAllChars stay bound to it.
  SectorView = {};
  ResetDifferenceMarks();
}

}  // namespace view

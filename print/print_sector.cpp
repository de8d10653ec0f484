#include "print/print_sector.h"

#include <algorithm>

#include "platform/dos_errors.h"
#include "platform/printer.h"
#include "sectors/sector_source.h"
#include "view/number_text.h"
#include "view/status_line.h"

namespace print {
namespace {

constexpr int BytesPerLine = 24;
constexpr int LabelDigits = 5;

// Letters and the printable characters that every printer prints the same;
// the brackets, braces and the like (5Bh-60h, 7Bh-7Eh) are national
// letters on many printers, so they print as dots too.
char PrintedChar(uint8_t byte) {
  if ((byte >= 32 && byte <= 90) || (byte >= 97 && byte <= 122)) return static_cast<char>(byte);
  return '.';
}

// The label at the right of line k (1-22).
std::string Label(int k, const std::string& digits) {
  static const char* const word = "Sector";
  if (k == 1 || k == PrintedLinesPerSector) return " -";
  if (k >= 6 && k <= 11) return std::string("  ") + word[k - 6];
  if (k == 12) return "";
  if (k >= 13 && k <= 17) {
    size_t digit = static_cast<size_t>(k - 13);
    if (digit < digits.size() && digit < LabelDigits) return std::string("  ") + digits[digit];
  }
  return "  |";
}

// An unreadable sector has no bytes to print: its digits and characters
// print as '?', which no byte prints as in the hex columns.
void MarkUnreadable(std::string& line) {
  const size_t marked = std::min<size_t>(line.size(), BytesPerLine * 3 + 1);
  for (size_t i = 0; i < marked; ++i)
    if (i != BytesPerLine * 2 && line[i] != ' ') line[i] = '?';
}

}  // namespace

std::array<std::string, PrintedLinesPerSector> PrintedSectorLines(const uint8_t* bytes,
                                                                  uint16_t validBytes,
                                                                  int32_t number) {
  const std::string digits = std::to_string(number);
  std::array<std::string, PrintedLinesPerSector> lines;
  for (int k = 1; k <= PrintedLinesPerSector; ++k) {
    std::string hex, chars;
    for (int i = 0; i < BytesPerLine; ++i) {
      const int offset = (k - 1) * BytesPerLine + i;
      if (offset < validBytes && offset < sectors::SectorSize) {
        const uint8_t byte = bytes[offset];
        hex += view::HexText8(byte);
        chars += PrintedChar(byte);
      } else {
        hex += "  ";
        chars += ' ';
      }
    }
    lines[static_cast<size_t>(k - 1)] = hex + " " + chars + Label(k, digits);
  }
  return lines;
}

bool PrintLine(const std::string& line) {
  const std::string bytes = line + "\r\n";
  return platform::PrinterWrite(bytes.data(), static_cast<uint32_t>(bytes.size())) ==
         platform::dos::Ok;
}

bool PrintSector() {
  bool ok = true;
  for (std::string line :
       PrintedSectorLines(sectors::SectorBuffer.data(), sectors::ValidBytes, view::ShownSector)) {
    if (sectors::Unreadable) MarkUnreadable(line);
    ok = PrintLine(line) && ok;
  }
  return ok;
}

}  // namespace print

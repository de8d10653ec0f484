#include "print/print_sector.h"

#include <algorithm>
#include <utility>

#include "platform/dos_errors.h"
#include "platform/printer.h"
#include "sectors/sector_source.h"
#include "view/status_line.h"

namespace print {
namespace {

constexpr int BytesPerLine = 24;
constexpr size_t LabelDigits = 5;
constexpr char LineEnd[] = "\r\n";

// Letters and the printable characters that every printer prints the same;
// the brackets, braces and the like (5Bh-60h, 7Bh-7Eh) are national
// letters on many printers, so they print as dots too.
char PrintedChar(uint8_t byte) {
  if ((byte >= 32 && byte <= 90) || (byte >= 97 && byte <= 122)) return static_cast<char>(byte);
  return '.';
}

constexpr size_t LabelCells = 3;
constexpr size_t NumberLines = 5;  // lines 13 to 17

// The number's label cells on lines 13 to 17, top to bottom: up to five
// digits one a line, as they always were; a longer number in thousands
// groups, three digits a line and the first group right-aligned, so the
// lines read downwards still give the whole number (the 13 digits of the
// highest sector take all five lines).
struct NumberLabel {
  std::array<std::string, NumberLines> lines;
  size_t count = 0;
};

NumberLabel LabelOf(int64_t number) {
  const std::string digits = std::to_string(number);
  NumberLabel label;
  auto add = [&](std::string cells) {
    if (label.count < NumberLines) label.lines[label.count++] = std::move(cells);
  };
  if (digits.size() <= LabelDigits) {
    for (char d : digits) add(std::string("  ") + d);
    return label;
  }
  const size_t lead = digits.size() % LabelCells == 0 ? LabelCells : digits.size() % LabelCells;
  add(std::string(LabelCells - lead, ' ') + digits.substr(0, lead));
  for (size_t i = lead; i < digits.size(); i += LabelCells) add(digits.substr(i, LabelCells));
  return label;
}

// The label at the right of line k (1-22).
const char* Label(int k, const NumberLabel& number, char (&digit)[4]) {
  static const char* const word = "Sector";
  if (k == 1 || k == PrintedLinesPerSector) return " -";
  if (k == 12) return "";
  digit[0] = digit[1] = ' ';
  digit[3] = '\0';
  if (k >= 6 && k <= 11) {
    digit[2] = word[k - 6];
    return digit;
  }
  if (k >= 13 && k <= 17) {
    const size_t at = static_cast<size_t>(k - 13);
    if (at < number.count) return number.lines[at].c_str();
  }
  return "  |";
}

// Line k (1-22) without its line end.
void AppendLine(std::string& out, const uint8_t* bytes, uint16_t validBytes, int k,
                const NumberLabel& number) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  char hex[2 * BytesPerLine], chars[BytesPerLine];
  for (int i = 0; i < BytesPerLine; ++i) {
    const int offset = (k - 1) * BytesPerLine + i;
    if (offset < validBytes && offset < sectors::SectorSize) {
      const uint8_t byte = bytes[offset];
      hex[2 * i] = Digits[byte >> 4];
      hex[2 * i + 1] = Digits[byte & 0x0F];
      chars[i] = PrintedChar(byte);
    } else {
      hex[2 * i] = hex[2 * i + 1] = ' ';
      chars[i] = ' ';
    }
  }
  char digit[4];
  out.append(hex, sizeof hex).append(1, ' ').append(chars, sizeof chars);
  out.append(Label(k, number, digit));
}

// An unreadable sector has no bytes to print: its digits and characters
// print as '?', which no byte prints as in the hex columns.
void MarkUnreadable(std::string& line) {
  const size_t marked = std::min<size_t>(line.size(), BytesPerLine * 3 + 1);
  for (size_t i = 0; i < marked; ++i)
    if (i != BytesPerLine * 2 && line[i] != ' ') line[i] = '?';
}

}  // namespace

void AppendPrintedSector(std::string& out, const uint8_t* bytes, uint16_t validBytes,
                         int64_t number) {
  const NumberLabel label = LabelOf(number);
  for (int k = 1; k <= PrintedLinesPerSector; ++k) {
    AppendLine(out, bytes, validBytes, k, label);
    out.append(LineEnd);
  }
}

std::array<std::string, PrintedLinesPerSector> PrintedSectorLines(const uint8_t* bytes,
                                                                  uint16_t validBytes,
                                                                  int64_t number) {
  const NumberLabel label = LabelOf(number);
  std::array<std::string, PrintedLinesPerSector> lines;
  for (int k = 1; k <= PrintedLinesPerSector; ++k)
    AppendLine(lines[static_cast<size_t>(k - 1)], bytes, validBytes, k, label);
  return lines;
}

bool PrintText(const std::string& text) {
  return platform::PrinterWrite(text.data(), static_cast<uint32_t>(text.size())) ==
         platform::dos::Ok;
}

void AppendCurrentSector(std::string& out) {
  if (!sectors::Unreadable) {
    AppendPrintedSector(out, sectors::SectorBuffer.data(), sectors::ValidBytes, view::ShownSector);
    return;
  }
  for (std::string line :
       PrintedSectorLines(sectors::SectorBuffer.data(), sectors::ValidBytes, view::ShownSector)) {
    MarkUnreadable(line);
    out.append(line).append(LineEnd);
  }
}

bool PrintSector() {
  std::string text;
  AppendCurrentSector(text);
  return PrintText(text);
}

}  // namespace print

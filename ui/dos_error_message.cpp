// The "I/O Error" window: a DOS result code or a disk error word in words.
#include <utility>

#include "ui/line_editor.h"
#include "ui/windows.h"

namespace ui {
namespace {

// Codes 2-18 are DOS function error codes, 100-106 result codes of the file
// layer, 256 and 513 error words of an absolute disk read.
const std::pair<uint16_t, std::string> ErrorTexts[] = {
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {6, "Invalid file handle"},
    {8, "Not enough memory"},
    {10, "Invalid environment"},
    {11, "Invalid format"},
    {12, "Invalid access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {256, "Invalid on Networked Drive"},
    {513, "Absolute Read/Write Invalid on Network"},
};

const std::string UnknownError = "Unknown error reading disk";

}  // namespace

const std::string& DosErrorText(uint16_t code) {
  for (const auto& [known, text] : ErrorTexts)
    if (known == code) return text;
  return UnknownError;
}

bool DosErrorMessage(uint16_t code, uint8_t attr) {
  if (code == 0) return true;
  const std::string& message = DosErrorText(code);
  const int half = static_cast<int>(message.size()) / 2;
  OpenWindow(10, 38 - half, 4, static_cast<int>(message.size()) + 4, attr, 3, "I/O Error", 0x70,
             true, true);
  WriteAt(12, 40 - half, attr, message);
  SetCursorShape(0);
  PauseSeconds(5);
  SetCursorShape(1);
  CloseWindow();
  return false;
}

}  // namespace ui

/*
 * Draws a fixed screen of 25 rows and 80 columns, then loops: wait for a key or click, describe it
 * as one line of text, add that line to the optional file and to a short list on screen. Each
 * event is looked at raw before the ui input call takes it, so a line can show both what arrived
 * and the KeyCode it became. The file is created before the screen is set up, and the run ends
 * through ExitProgram, whose exception carries the exit code to the caller.
 */
#include "app/show_keys.h"

#include <cstdio>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/host.h"
#include "platform/key_names.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace app {
namespace {

// Screen layout, rows and columns from 1.
constexpr int GlyphHeaderRow = 3;
constexpr int GlyphCol = 2;
constexpr int ColourHeaderRow = 3;
// The glyph table's last column is 2 + 4 + 2 * 15 = 36, so the tables and notes that start at 42
// stay clear of it.
constexpr int ColourCol = 42;
constexpr int BlinkRow = 14;
constexpr int ZoneRow = 16;
constexpr int ZoneCol = 42;
constexpr int MouseNoteRow = 18;
constexpr int GlyphNoteRow = 19;
constexpr int LogHeaderRow = 20;
constexpr int LogFirstRow = 21;
// Rows 21 to 25, down to the last row of the screen: more lines would need a smaller LogFirstRow.
constexpr int LogLines = 5;

constexpr uint8_t NormalAttr = 0x07;
constexpr uint8_t HeadingAttr = 0x0F;
constexpr uint8_t TitleAttr = 0x70;
constexpr uint8_t ZoneAttr = 0x70;

const std::string ZoneLabel = "[ Zone: F1 ]";
// 256 plus the scan code of F1, 3Bh (59). The text beside the zone spells out 315, so the two must
// change together.
constexpr ui::KeyCode ZoneKey = 315;  // F1
constexpr ui::KeyCode EscKey = 27;

const char HexDigits[] = "0123456789ABCDEF";

// Takes formats with up to four int conversions; values the format does not use are ignored.
// Output beyond 95 characters is cut, not overrun.
std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

void DrawGlyphTable() {
  std::string header = "   ";
  for (int lo = 0; lo < 16; ++lo) header += std::string(" ") + HexDigits[lo];
  ui::WriteAt(GlyphHeaderRow, GlyphCol, HeadingAttr, header);
  for (int hi = 0; hi < 16; ++hi) {
    int row = GlyphHeaderRow + 1 + hi;
    ui::WriteAt(row, GlyphCol, HeadingAttr, std::string(1, HexDigits[hi]) + "0");
    // The row is the high digit of the code, the column the low one: 'A' is 4 * 16 + 1 = 65, shown
    // at row 8, column 8. Building the string with a count of 1 keeps code 0 as a character too.
    for (int lo = 0; lo < 16; ++lo)
      ui::WriteAt(row, GlyphCol + 4 + 2 * lo, NormalAttr,
                  std::string(1, static_cast<char>(hi * 16 + lo)));
  }
}

void DrawColourTable() {
  ui::WriteAt(ColourHeaderRow, ColourCol, HeadingAttr, "Colours: foreground on background");
  std::string header = "  ";
  for (int fg = 0; fg < 16; ++fg) header += std::string(" ") + HexDigits[fg];
  ui::WriteAt(ColourHeaderRow + 1, ColourCol, HeadingAttr, header);
  // Backgrounds stop at 7 because bit 7 of the attribute means blinking here. Yellow on blue,
  // foreground 14 on background 1, is 1 * 16 + 14 = 30 (1Eh).
  for (int bg = 0; bg < 8; ++bg) {
    int row = ColourHeaderRow + 2 + bg;
    ui::WriteAt(row, ColourCol, HeadingAttr, std::string(" ") + HexDigits[bg]);
    for (int fg = 0; fg < 16; ++fg)
      ui::WriteAt(row, ColourCol + 2 + 2 * fg, static_cast<uint8_t>(bg * 16 + fg),
                  std::string(" ") + HexDigits[fg]);
  }
  ui::WriteAt(BlinkRow, ColourCol, HeadingAttr, "Bit 7 blinks:");
  int col = ColourCol + 14;
  for (int attr : {0x8F, 0xCE, 0xF0}) {
    ui::WriteAt(BlinkRow, col, static_cast<uint8_t>(attr), Format(" %02X ", attr));
    // Each sample is four cells wide, plus one cell of gap.
    col += 5;
  }
}

// A note from the host takes precedence; the general texts are used only when it is empty.
std::string MouseNote() {
  std::string note = platform::CurrentHost().MouseNote();
  if (!note.empty()) return note;
  return ui::MouseEnabled ? "Mouse: reported by the terminal"
                          : "Mouse: none (not reported, or off)";
}

void DrawScreen() {
  ui::FillArea(1, 1, 25, 80, NormalAttr, ' ');
  ui::FillArea(1, 1, 1, 80, TitleAttr, ' ');
  ui::WriteAt(1, 2, TitleAttr, "Dexlon --show-keys: what the terminal sends and shows");
  ui::WriteAt(1, 63, TitleAttr, "Esc twice: end");
  DrawGlyphTable();
  DrawColourTable();
  ui::WriteAt(ZoneRow, ZoneCol, ZoneAttr, ZoneLabel);
  ui::WriteAt(ZoneRow, ZoneCol + static_cast<int>(ZoneLabel.size()) + 1, NormalAttr,
              "a click here gives 315");
  ui::WriteAt(MouseNoteRow, ColourCol, NormalAttr, MouseNote());
  ui::WriteAt(GlyphNoteRow, ColourCol, NormalAttr, platform::CurrentHost().GlyphsInUse());
  ui::WriteAt(LogHeaderRow, 2, HeadingAttr, "Last keys and clicks, newest at the bottom");
}

// The click flag tells which fields count: key for a key press; row, col, buttons and offset for a
// click. The number and the code are set for both.
struct Event {
  int number = 0;  // counts every key and click, so two alike are told apart
  bool click = false;
  platform::KeyPress key{};
  int row = 0, col = 0;  // 1-based
  uint16_t buttons = 0;
  uint16_t offset = 0;
  ui::KeyCode code = 0;
};

std::string Describe(const Event& e) {
  std::string number = Format("%4d  ", e.number);
  // Format takes four values at most, so the fifth, the KeyCode, needs a second call.
  if (e.click)
    return number +
           Format("Click  row %d  col %d  buttons %d  offset %d", e.row, e.col, e.buttons,
                  e.offset) +
           Format("  KeyCode %d", e.code);
  return number +
         Format("Key    scan %02Xh  char %02Xh  KeyCode %d", e.key.scan, e.key.ascii, e.code) +
         "  " + platform::KeyPressName(e.key);
}

// Expects at most LogLines entries; more would start above row 21 and overwrite the heading. Two
// entries start at 21 + 5 - 2 = 24 and fill rows 24 and 25.
void DrawLog(const std::deque<std::string>& log) {
  // Bottom-aligned: the newest entry is always on the last row.
  int row = LogFirstRow + LogLines - static_cast<int>(log.size());
  for (const std::string& line : log) {
    // Cleared first, because the line now due on this row may be shorter than the one it replaces.
    ui::FillArea(row, 1, 1, 80, NormalAttr, ' ');
    ui::WriteAt(row, 2, NormalAttr, line.substr(0, 78));
    ++row;
  }
}

// Waits for a key or a click and reads it the way the program's screens
// do, having looked first at what the BIOS queue or the driver holds.
Event NextEvent() {
  ui::ClearHotZones();
  // The last column is included: the label's 12 characters from column 42 end at 53.
  ui::SetHotZone(1, ZoneRow, ZoneCol, ZoneCol + static_cast<int>(ZoneLabel.size()) - 1, ZoneKey,
                 true);
  ui::MouseShow();
  auto buttonDown = [] { return ui::MouseEnabled && ui::MouseButtons != 0; };
  bool click = false;
  for (;;) {
    if (buttonDown()) {
      click = true;
      break;
    }
    if (ui::KeyWaiting()) break;
    // Looking for a key may have brought a mouse report.
    if (buttonDown()) {
      click = true;
      break;
    }
    // Reached only when neither a button nor a key was found, so the loop does not spin while
    // idle.
    platform::WaitForInputOrTimeout(-1);
  }
  Event e;
  if (click) {
    e.click = true;
    e.row = ui::MouseRow + 1;
    e.col = ui::MouseCol + 1;
    e.buttons = ui::MouseButtons;
    e.offset = ui::MouseOffset;
  } else {
    // Peeking leaves the key in the queue for the read below. If the queue shows nothing, an empty
    // KeyPress is logged.
    e.key = platform::BiosPeekKey().value_or(platform::KeyPress{});
  }
  // Takes the event for real, so the raw key or mouse values must have been copied before this
  // call.
  e.code = ui::MouseEnabled ? ui::WaitInput() : ui::ReadKeyCode();
  // Hidden again before the caller redraws the log, so the pointer is shown only during the wait.
  ui::MouseHide();
  return e;
}

}  // namespace

// The log file: every line written whole, a failure said on the screen.
struct KeyLog {
  // NoFile means no log was asked for, and Write then does nothing.
  platform::FileHandle file = platform::NoFile;
  bool failed = false;
  void Write(const std::string& line) {
    if (file == platform::NoFile || failed) return;
    std::string text = line + "\n";
    uint32_t written = 0;
    // A short write counts as a failure as well. The flag stays set, so nothing is added after a
    // gap.
    if (platform::DosWrite(file, text.data(), static_cast<uint32_t>(text.size()), written) != 0 ||
        written != text.size()) {
      failed = true;
      ui::WriteAt(2, 2, HeadingAttr, "Writing the log failed: the keys from here on are not in it");
    }
  }
};

void RunShowKeys(const std::string& logPath) {
  KeyLog keyLog;
  // An empty path means no log. Otherwise the file must be new, and a refusal ends the program
  // with code 1 before the screen is drawn.
  if (!logPath.empty() && platform::DosCreateNew(logPath, keyLog.file) != 0) {
    platform::WriteConsoleLine("Dexlon Error: the log " + logPath +
                               " cannot be made (it exists, or its directory cannot be written).");
    platform::ExitProgram(1);
  }
  ui::InitToolkit();
  ui::SetCursorShape(0);
  DrawScreen();
  // The log starts with what the screen says of the mouse and the glyphs.
  keyLog.Write(MouseNote());
  keyLog.Write(platform::CurrentHost().GlyphsInUse());
  std::deque<std::string> log;
  bool lastWasEsc = false;
  for (int number = 1;; ++number) {
    Event e = NextEvent();
    // Keeps the number within the four places Describe gives it: after 9999 comes 0.
    e.number = number % 10000;
    log.push_back(Describe(e));
    keyLog.Write(log.back());
    if (log.size() > LogLines) log.pop_front();
    DrawLog(log);
    // Clicks are left out, whatever code they give. Any other event between two Esc presses resets
    // the pair, and the second Esc is logged before the loop ends.
    bool esc = !e.click && e.code == EscKey;
    if (esc && lastWasEsc) break;
    lastWasEsc = esc;
  }
  ui::MouseDone();
  if (keyLog.file != platform::NoFile) platform::DosClose(keyLog.file);
  // Throws ProgramExit instead of returning, so the log has to be closed before this call.
  platform::ExitProgram(0);
}

}  // namespace app

// Screen output and keyboard: characters and attributes written straight
// into the 80 x 25 text screen, the hardware cursor, the text window, key
// reading and the pause by the clock. Callers pass screen positions (rows
// and columns from 1) and attribute bytes; nothing here knows what they mean.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// Inside a string written by WriteMarked, this byte followed by an attribute
// switches the attribute and takes no cell.
constexpr uint8_t AttrEscapeByte = 0xFF;

// An AttrEscape as a string, for splicing into texts.
std::string AttrEscape(uint8_t attr);

// Text from outside the program (a name, a pattern, bytes of a target) made
// safe to splice into a string for WriteMarked: the escape byte becomes a
// blank, whose glyph its own (a no-break space) looks like, so nothing from
// outside can switch an attribute or swallow the cell after it.
std::string PlainCells(std::string text);

// Signed 16-bit key value: a character code, 256 + scan code for an extended
// key, 0 for Ctrl-Break, minus the buttons for a click on no hot zone.
using KeyCode = int16_t;

struct Rect {
  int x1, y1, x2, y2;  // columns x1..x2, rows y1..y2
  bool operator==(const Rect&) const = default;
};

struct TextScreenState {
  uint8_t VideoMode = 3;  // the colour text mode; 7 on a monochrome adapter
  bool MonoDisplay = false;
  uint16_t StartCursorLines = 0x0607;
  uint8_t DosMajorVersion = 0;
  uint8_t CurrentAttr = 0x07;
  Rect TextWindow{1, 1, 80, 25};
  bool operator==(const TextScreenState&) const = default;
};

extern TextScreenState TextScreen;

inline uint8_t& VideoMode = TextScreen.VideoMode;
inline bool& MonoDisplay = TextScreen.MonoDisplay;
inline uint16_t& StartCursorLines = TextScreen.StartCursorLines;
inline uint8_t& DosMajorVersion = TextScreen.DosMajorVersion;
inline uint8_t& CurrentAttr = TextScreen.CurrentAttr;
inline Rect& TextWindow = TextScreen.TextWindow;

// Strings are cut to 255 bytes, as counted strings are.
void WriteMarked(int row, int col, uint8_t attr, const std::string& s);
int VisibleLength(const std::string& s);
// The leading part of a marked string that takes at most `cells` cells,
// its escapes kept, so that it ends inside a window.
std::string VisiblePrefix(const std::string& s, int cells);
void WriteMarkedCentred(int row, uint8_t attr, const std::string& s);
void WriteAt(int row, int col, uint8_t attr, const std::string& s);
void WriteCentred(int row, uint8_t attr, const std::string& s);
void WriteChars(int row, int col, const std::string& s);
void WriteAtCursor(const std::string& s, uint8_t attr);
void FillArea(int row, int col, int rows, int cols, uint8_t attr, uint8_t ch);
void FillAttr(int row, int col, int rows, int cols, uint8_t attr);
uint8_t AttrAt(int row, int col);

void SetCursor(int row, int col);
void GetCursor(int& row, int& col);
void SetCursorShape(int visible);
void GetCursorLines(uint16_t& lines);
void SetCursorLines(uint16_t lines);

// Source and Dest are byte offsets into screen memory on the screen side
// and pointers on the memory side; Count is even.
void CopyFromScreen(int sourceOffset, uint8_t* dest, int count);
void CopyToScreen(const uint8_t* source, int destOffset, int count);

void SetTextWindow(int x1, int y1, int x2, int y2);
void ClearTextWindow();
void GotoInWindow(int x, int y);
void WriteText(const std::string& s);
void EndLine();

// Keys of a text pasted into the terminal reach only a reader that takes a
// text (a line field, the edit buffer), while a PasteWelcome lives; every
// other reader (a question, a command) never sees them: each paste is
// dropped there with one click.
class PasteWelcome {
 public:
  PasteWelcome();
  ~PasteWelcome();
  PasteWelcome(const PasteWelcome&) = delete;
  PasteWelcome& operator=(const PasteWelcome&) = delete;

 private:
  bool before_;
};

KeyCode ReadKeyCode();
void ReadKeyRaw(uint16_t& scan, uint16_t& ascii);
bool KeyWaiting();
// For long work that a key stops and that has no use for the key: true when
// a key was waiting, which is taken away.
bool TakeStopKey();
void PauseSeconds(int seconds);
// A pause that a key ends at once, already waiting or typed during it, and
// leaves queued for whoever reads next; true when a key ended it. For long
// work that a key stops.
bool PauseUntilKey(int seconds);

// The toolkit's start-up step (with the steps of the windows and the mouse).
void InitToolkit();

// Puts every toolkit variable back to its state before InitToolkit (tests).
void ResetToolkit();

}  // namespace ui

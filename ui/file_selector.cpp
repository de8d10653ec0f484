#include "ui/file_selector.h"

#include <algorithm>
#include <map>
#include <new>
#include <vector>

#include "platform/dos_files.h"
#include "platform/progress.h"
#include "platform/upper_case.h"
#include "ui/key_codes.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/screen_name.h"
#include "ui/windows.h"

namespace ui {
namespace {

constexpr uint8_t LabelAttr = 0x70;
constexpr uint8_t FileSearchAttr =
    platform::AttrReadOnly | platform::AttrSystem | platform::AttrArchive;
const std::string AllFiles = "*.*";
// The first 14 characters of "::  No Files!  ::": shown for an empty list.
const std::string NoFilesLine = "::  No Files! ";
constexpr size_t TitleCells = 20;

struct DirEntry {
  std::string Name;      // its list line
  std::string FullName;  // the whole name as on disk: what is opened or entered
  bool IsDir = false;
  // An entry's index in the list is its position in Selector::entries + 1.
};

struct Selector {
  int row = 0, col = 0;
  int listHeight = 0;
  uint8_t attr = 0, highlightAttr = 0;
  int helpCol = 0;
  std::string startDir;
  std::string fileMask = AllFiles;
  std::vector<DirEntry> entries;
  int pageFirst = 0;  // entries index of the page's first line
};

struct Choice {
  enum Kind { Escape, Entry, Drive, NoFiles } kind = Escape;
  int entry = -1;
};

std::string CurrentDirectory() {
  std::string dir;
  if (platform::DosGetCurrentDirectory(dir) != 0) dir.clear();
  return dir;
}

// On this platform a drive letter names a disk image or a device, not a
// directory tree, so a drive's root cannot be entered.
bool NamesDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && platform::UpperCased(path.substr(0, 1)) >= "A" &&
         platform::UpperCased(path.substr(0, 1)) <= "Z";
}

bool EnterDirectory(const std::string& path) {
  if (path.empty() || NamesDrive(path)) return false;
  return platform::DosChangeDirectory(path) == 0;
}

void BackToStart(const Selector& s) {
  platform::DosChangeDirectory(s.startDir);
}

// A mask is a file pattern, optionally after a directory part that ends at
// its last '/' (or with a drive letter's colon). A mask that ends there is
// all directory, and every file is listed.
void ApplyMask(Selector& s, const std::string& mask) {
  std::string dir;
  std::string pattern = mask;
  size_t slash = mask.rfind(platform::PathSeparator);
  if (slash != std::string::npos) {
    dir = slash == 0 ? mask.substr(0, 1) : mask.substr(0, slash);
    pattern = mask.substr(slash + 1);
  } else if (NamesDrive(mask)) {
    dir = mask.substr(0, 2);
    pattern = mask.substr(2);
  }
  s.fileMask = pattern.empty() ? AllFiles : platform::UpperCased(pattern);
  if (!dir.empty()) EnterDirectory(dir);
}

void DrawKeyHelp(const Selector& s) {
  const int c = s.helpCol;
  const std::string toAttr = AttrEscape(s.attr);
  const std::string separator = "\xC3" + std::string(18, '\xC4') + "\xB4";
  OpenWindow(14, c, 8, 19, s.attr, 1, "", s.attr, true, true);
  WriteAt(17, c, s.attr, separator);
  WriteAt(20, c, s.attr, separator);
  WriteMarked(15, c + 1, LabelAttr, "C/R" + toAttr + " Select a file");
  WriteAt(16, c + 5, s.attr, "or directory");
  WriteMarked(18, c + 1, LabelAttr, "Ctrl+[L]" + toAttr + " Switch to");
  WriteAt(19, c + 9, s.attr, "drive [L]:");
  WriteMarked(21, c + 1, LabelAttr, "ESC" + toAttr + " Exit directory");
}

void InstallZones(const Selector& s) {
  ClearHotZones();
  SetHotZone(1, 15, s.helpCol + 1, s.helpCol + 3, KeyEnter, true);
  SetHotZone(2, 21, s.helpCol + 1, s.helpCol + 3, KeyEsc, true);
  SetHotZone(3, s.row + 1, s.col, s.col, KeyUp, false);
  SetHotZone(4, s.row + s.listHeight, s.col, s.col, KeyDown, false);
  SetHotZone(5, s.row + 2, s.col, s.col, KeyHome, true);
  SetHotZone(6, s.row + s.listHeight - 1, s.col, s.col, KeyEnd, true);
}

// Only plain subdirectories are listed (not hidden or system ones), and
// not "." itself.
bool ListedDirectory(const platform::FindData& f) {
  return f.attributes == platform::AttrDirectory && f.name != ".";
}

bool AnyFile(const platform::FindData&) {
  return true;
}

void Append(Selector& s, const std::string& name, bool isDir) {
  s.entries.push_back(DirEntry{ListName(name, isDir), name, isDir});
}

// A directory on a slow disk takes a while: the screen keeps showing
// "Reading..." (and whatever else changes) meanwhile.
template <typename Listed>
void AppendFound(Selector& s, const std::string& pattern, uint8_t searchAttr, bool isDir,
                 Listed listed) {
  platform::FindData f;
  for (uint16_t rc = platform::DosFindFirst(pattern, searchAttr, f); rc == 0;
       rc = platform::DosFindNext(f)) {
    if (listed(f)) Append(s, f.name, isDir);
    platform::PresentIfDue();
  }
}

// Names that differ only in case would look alike upper-cased, though they
// open different files: such lines show their names as they are.
void ShowCaseTwinsAsTheyAre(Selector& s) {
  std::map<std::string, int> lines;
  for (const DirEntry& e : s.entries) ++lines[e.Name];
  for (DirEntry& e : s.entries)
    if (lines[e.Name] > 1) e.Name = ListName(e.FullName, e.IsDir, true);
}

void ReadDirectory(Selector& s) {
  OpenWindow(s.row + 1, s.col, 2, 20, s.attr, 3, "", s.attr, true, true);
  WriteAt(s.row + 2, s.col + 6, static_cast<uint8_t>(s.attr + 128), "Reading...");
  platform::PresentIfDue();
  s.entries.clear();
  s.pageFirst = 0;
  try {
    AppendFound(s, AllFiles, platform::AttrDirectory, true, ListedDirectory);
    AppendFound(s, s.fileMask, FileSearchAttr, false, AnyFile);
  } catch (const std::bad_alloc&) {
    // No memory for more entries: the list shows those that fitted.
  }
  ShowCaseTwinsAsTheyAre(s);
  CloseWindow();
}

// The directory and the mask as the screen shows names. A title longer than
// 20 cells gives way to the mask alone; a mask longer than that (names here
// are not held to eight and three characters) is cut so that the title
// stays on the window's top edge, its last cell marked.
std::string Title(const Selector& s) {
  const std::string mask = ScreenName(s.fileMask);
  std::string title = ScreenName(CurrentDirectory());
  if (s.fileMask != AllFiles) {
    if (title.empty() || (title.back() != platform::PathSeparator && title.back() != ':'))
      title += platform::PathSeparator;
    title += mask;
  }
  if (title.size() > TitleCells) title = mask;
  if (title.size() > TitleCells) {
    title.resize(TitleCells);
    title.back() = static_cast<char>(ListCutMark);
  }
  // The window writes its title as marked text; a name is never an escape.
  return PlainCells(title);
}

int EntryCount(const Selector& s) {
  return static_cast<int>(s.entries.size());
}

int PageLineCount(const Selector& s) {
  if (s.entries.empty()) return 1;
  return std::min(s.listHeight, EntryCount(s) - s.pageFirst);
}

std::string PageLine(const Selector& s, int k) {
  if (s.entries.empty()) return k == 1 ? NoFilesLine : std::string(ListNameCells, ' ');
  int i = s.pageFirst + k - 1;
  return i < EntryCount(s) ? s.entries[i].Name : std::string(ListNameCells, ' ');
}

void FillPage(const Selector& s) {
  for (int k = 1; k <= s.listHeight; ++k) WriteAt(s.row + k, s.col + 3, s.attr, PageLine(s, k));
}

void DrawPosition(const Selector& s, int sel) {
  int selected = s.entries.empty() ? 0 : s.pageFirst + sel;
  std::string text =
      "\xCD\xCD[ " + std::to_string(selected) + "/" + std::to_string(EntryCount(s)) + " ]\xCD\xCD";
  WriteAt(s.row + s.listHeight + 1, s.col + 10 - static_cast<int>(text.size()) / 2, s.attr, text);
}

KeyCode ReadSelectorKey() {
  if (!MouseEnabled) return ReadKeyCode();
  WaitRelease = true;
  MouseShow();
  KeyCode key = WaitInput();
  MouseHide();
  return key;
}

bool PointerOn(int row, int col) {
  return MouseOffset == CellOffset(row, col);
}

Choice BrowseList(Selector& s) {
  int sel = 1, shownSel = 1;
  FillPage(s);
  for (;;) {
    WriteAt(s.row + shownSel, s.col + 3, s.attr, PageLine(s, shownSel));
    WriteAt(s.row + sel, s.col + 3, s.highlightAttr, PageLine(s, sel));
    shownSel = sel;
    if (EntryCount(s) > s.listHeight)
      DrawScrollBar(s.row, s.col, s.listHeight, s.attr, s.pageFirst + sel, EntryCount(s));
    DrawPosition(s, sel);

    KeyCode key = ReadSelectorKey();
    if (key < 0) {
      // A click on no zone: both buttons leave; on an entry it selects the
      // entry, or chooses it when it is already selected.
      int buttons = -key;
      int line = MouseRow + 1 - s.row;
      int col = MouseCol + 1;
      if ((buttons & 3) == 3) {
        key = KeyEsc;
      } else if (line >= 1 && line <= PageLineCount(s) && col >= s.col + 2 && col <= s.col + 17) {
        if (line != sel) {
          sel = line;
          continue;
        }
        key = KeyEnter;
      } else {
        continue;
      }
    }
    // The right button held on an arrow pages.
    if ((MouseButtons & 2) && key == KeyUp && PointerOn(s.row + 1, s.col)) key = KeyPgUp;
    if ((MouseButtons & 2) && key == KeyDown && PointerOn(s.row + s.listHeight, s.col))
      key = KeyPgDn;

    const int count = EntryCount(s);
    const int firstBefore = s.pageFirst;
    if (key == KeyEnter) {
      if (s.entries.empty()) return {Choice::NoFiles};
      return {Choice::Entry, s.pageFirst + sel - 1};
    } else if (key == KeyEsc) {
      return {Choice::Escape};
    } else if (key >= KeyCtrlA && key <= KeyCtrlL) {
      return {Choice::Drive, key - KeyCtrlA};
    } else if (key == KeyUp) {
      if (sel > 1) {
        --sel;
      } else if (s.pageFirst > 0) {
        --s.pageFirst;
      }
    } else if (key == KeyDown) {
      if (sel < PageLineCount(s)) {
        ++sel;
      } else if (s.pageFirst + PageLineCount(s) < count) {
        ++s.pageFirst;
      }
    } else if (key == KeyPgUp) {
      s.pageFirst = std::max(0, s.pageFirst - s.listHeight);
    } else if (key == KeyPgDn) {
      if (s.pageFirst + PageLineCount(s) < count) {
        s.pageFirst += PageLineCount(s);
        sel = std::min(sel, PageLineCount(s));
      }
    } else if (key == KeyHome) {
      s.pageFirst = 0;
      sel = 1;
    } else if (key == KeyEnd) {
      s.pageFirst = std::max(0, count - s.listHeight);
      sel = PageLineCount(s);
    }
    if (s.pageFirst != firstBefore) {
      FillPage(s);
      shownSel = sel;
    }
  }
}

// Changes to the chosen directory or drive. A listed directory is entered
// by its name as found, even one that looks like a drive ("x:y" is a plain
// name here); the No Files line names nothing to enter.
bool EnterChoice(const Selector& s, const Choice& choice) {
  switch (choice.kind) {
    case Choice::Entry:
      return platform::DosChangeDirectory(s.entries[choice.entry].FullName) == 0;
    case Choice::Drive:
      return EnterDirectory(std::string(1, static_cast<char>('A' + choice.entry)) + ":" +
                            platform::PathSeparator);
    default:
      return false;
  }
}

}  // namespace

std::string ListName(const std::string& name, bool isDir, bool asIs) {
  const std::string shown = asIs ? ScreenNameAsIs(name) : ScreenName(name);
  std::string line = isDir ? "<" + shown + ">" : shown;
  if (static_cast<int>(line.size()) > ListNameCells) {
    line.resize(ListNameCells);
    line.back() = static_cast<char>(ListCutMark);
  }
  line.resize(ListNameCells, ' ');
  return line;
}

std::string FileSelector(int row, int col, const std::string& mask, uint8_t attr) {
  SetCursorShape(0);
  Selector s;
  s.row = row;
  s.col = col;
  s.listHeight = 22 - row;
  s.attr = attr;
  s.highlightAttr = attr == 0x70 ? 0x0F : 0x70;
  s.helpCol = col < 23 ? col + 22 : col - 21;

  DrawKeyHelp(s);
  const auto savedZones = HotZones;
  if (MouseEnabled) InstallZones(s);

  s.startDir = CurrentDirectory();
  ApplyMask(s, mask);

  std::string result;
  for (;;) {
    ReadDirectory(s);
    OpenWindow(s.row, s.col, s.listHeight + 1, 20, s.attr, 3, Title(s), s.highlightAttr, true,
               true);
    Choice choice = BrowseList(s);
    bool done = true;
    if (choice.kind == Choice::Entry && !s.entries[choice.entry].IsDir) {
      std::string dir = CurrentDirectory();
      if (dir.empty() || dir.back() != platform::PathSeparator) dir += platform::PathSeparator;
      result = dir + s.entries[choice.entry].FullName;
    } else if (choice.kind != Choice::Escape) {
      done = false;
      if (!EnterChoice(s, choice)) BackToStart(s);
    }
    s.entries.clear();
    MouseHide();
    CloseWindow();
    if (done) break;
  }
  CloseWindow();

  BackToStart(s);
  SetCursorShape(1);
  if (MouseEnabled) HotZones = savedZones;
  return result;
}

}  // namespace ui

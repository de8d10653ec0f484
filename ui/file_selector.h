// The file selector: a framed list of the current directory's
// subdirectories and matching files, walked with the keyboard or the mouse,
// into directories and across drives, that returns the chosen file's path.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// Lists with the list window's top-left corner at (row, col) (row at most
// 19, col at most 58) and the windows in attr. Mask is a file name pattern
// with the wildcards * and ?, optionally after a directory ("data/*.txt").
// Returns the chosen file's full path with every name in its real case (so
// it opens whatever its length or case), or empty after Esc. The current
// directory and the mouse's hot zones are as before when it returns.
std::string FileSelector(int row, int col, const std::string& mask, uint8_t attr);

// The 14 cells a name takes in the list: "<name>" for a directory, the name
// for a file, upper-cased (or as it is, with asIs), shown in code page 437
// (a character without a glyph there as '?'), blank-padded. A longer name is
// cut and its 14th cell shows ListCutMark. The list shows names as they are
// where upper-casing would make two of its lines alike (case.img and
// CASE.img are two files).
constexpr int ListNameCells = 14;
constexpr uint8_t ListCutMark = 0x10;  // the right-pointing triangle
std::string ListName(const std::string& name, bool isDir, bool asIs = false);

}  // namespace ui

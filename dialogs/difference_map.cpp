/*
 * Walks a comparison from sector 0 and writes its runs to a newly created file, as a
 * ddrescue-style map or as plain ranges. The walk's callback turns the runs into lines in a memory
 * buffer, which goes out when it reaches FlushBytes and once more at the end. A failed write,
 * seek, flush or close sets one shared flag, reported after the file is closed. The sector shown
 * before is then read and drawn again.
 */
#include "dialogs/difference_map.h"

#include <algorithm>
#include <cstdio>

#include "config/colour_scheme.h"
#include "dialogs/walk_progress.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "sectors/comparison.h"
#include "sectors/diff_scan.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/sector_fields.h"
#include "view/sector_view.h"

namespace dialogs {
namespace {

using config::RoleAttr;
using sectors::Verdict;

// The map goes to the file in pieces of this size.
constexpr size_t FlushBytes = 1 << 16;

// Eight digits at least, more when the value needs them: 512 gives 0x00000200 and 4294967296 gives
// 0x100000000.
std::string Hex(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
  return text;
}

// A name from outside goes into a comment line: nothing in it may end the line.
std::string CommentSafe(std::string name) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative, pass as below 32
  // and turn into question marks too.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return name;
}

char StatusOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::Equal:
      return '+';
    case Verdict::Different:
      return '-';
    case Verdict::Unknown:
      break;
  }
  return '?';
}

// The last sector is part of the range: first 7 with count 3 gives "7-9", with count 1 just "7".
std::string RangeText(int64_t first, int64_t count) {
  std::string text = std::to_string(first);
  if (count > 1) text += "-" + std::to_string(first + count - 1);
  return text;
}

bool AskMapName(std::string& name) {
  ui::OpenWindow(10, 5, 4, 72, RoleAttr(config::RoleSectorDialog), 3, "Save the differences",
                 RoleAttr(config::RoleFilename), true, true);
  ui::WriteAt(12, 7, RoleAttr(config::RoleSectorDialog), "New file for the map:");
  ui::KeyCode key = 0;
  ui::InputFieldScrolled(12, 29, 44, 255, RoleAttr(config::RoleFilename), name, key);
  ui::CloseWindow();
  return key != ui::KeyEsc && !name.empty();
}

struct MapFile {
  platform::FileHandle handle = platform::NoFile;
  bool failed = false;
};

// A write that returns Ok but took fewer bytes than asked is a failure too. Once the flag is set,
// later calls write nothing.
void WriteOut(MapFile& file, std::string& text) {
  if (file.failed || text.empty()) return;
  uint32_t written = 0;
  if (platform::DosWrite(file.handle, text.data(), static_cast<uint32_t>(text.size()), written) !=
          platform::dos::Ok ||
      written != text.size())
    file.failed = true;
  text.clear();
}

// How far the walk got, in a line of fixed width so that it can be
// written again in place.
std::string PositionLine(int64_t position, bool complete) {
  // Sixteen digits hold any 64-bit position, so the line cannot grow and run into the one after it
  // when it is written again.
  char text[64];
  std::snprintf(text, sizeof text, "0x%016llX     %c               1\n",
                static_cast<unsigned long long>(position), complete ? '+' : '?');
  return text;
}

}  // namespace

void StartMap(MapText& map, const std::string& targetName, const std::string& otherName) {
  if (map.form == MapForm::Ranges) {
    map.text = "# Sectors of " + CommentSafe(targetName) + " that differ from " +
               CommentSafe(otherName) +
               ", first-last; unknown ones (unreadable) as \"? first-last\"\n";
    return;
  }
  map.text = "# Mapfile. Created by Dexlon 7.0: " + CommentSafe(targetName) + " compared with " +
             CommentSafe(otherName) + "\n# + equal, - different, ? unknown or not compared\n";
}

// The ranges form has no line for an equal run. The ddrescue form writes a line for any status,
// with sector numbers and counts turned into bytes.
void AddMapRun(MapText& map, int64_t first, int64_t count, char status) {
  if (map.form == MapForm::Ranges) {
    if (status == '-') map.text += RangeText(first, count) + "\n";
    if (status == '?') map.text += "? " + RangeText(first, count) + "\n";
    return;
  }
  map.text += Hex(first * sectors::SectorSize) + "  " + Hex(count * sectors::SectorSize) + "  " +
              status + "\n";
}

// What a stopped walk did not reach becomes one last unknown run: reached 99 and end 149 give 50
// sectors from 100. If it stopped at the end itself, nothing is added.
void EndMap(MapText& map, int64_t reached, int64_t end, bool complete) {
  if (!complete && reached < end) AddMapRun(map, reached + 1, end - reached, '?');
}

void SaveDifferenceMap(MapForm form) {
  std::string& name = view::MapNameText;
  if (!AskMapName(name)) return;
  MapFile file;
  // The file is created before the walk, so a name that exists or cannot be used is reported at
  // once and not after a long wait.
  const uint16_t code = platform::DosCreateNew(name, file.handle);
  if (code == platform::dos::FileExists) {
    WalkMessage(name.substr(0, 40) + " exists: a map never replaces a file");
    return;
  }
  if (code != platform::dos::Ok) {
    WalkMessage("The map cannot be created: DOS error " + std::to_string(code));
    return;
  }
  const int64_t shown = sectors::CurrentSector;
  // The end is that of the longer side, so that the sectors which one side lacks are in the map as
  // well.
  const int64_t end = sectors::LongerLastSector();
  MapText map;
  map.form = form;
  StartMap(map, sectors::TargetNameAsGiven, sectors::Comparison.Other.nameAsGiven);
  // The ddrescue form says first how far it got: a line of fixed width,
  // written again when the walk is over.
  size_t positionLine = 0;
  if (form == MapForm::Ddrescue) {
    map.text += "# current_pos  current_status  current_pass\n";
    // The length of the text so far is also the line's offset in the file, because nothing has
    // been written yet.
    positionLine = map.text.size();
    map.text += PositionLine(0, false) + "#      pos        size  status\n";
  }
  int64_t different = 0, unknown = 0;
  WalkProgress progress = StartWalkProgress("the differences", 0);
  const sectors::ComparisonWalk walk = sectors::WalkComparison(
      0, sectors::ScanDirection::Forward,
      [&](int64_t first, int64_t count, Verdict verdict) {
        if (verdict == Verdict::Different) different += count;
        if (verdict == Verdict::Unknown) unknown += count;
        AddMapRun(map, first, count, StatusOf(verdict));
        if (map.text.size() >= FlushBytes) WriteOut(file, map.text);
        return true;
      },
      [&](int64_t reached) {
        return ShowWalkProgress(progress, std::min<int64_t>(reached, sectors::LastSector));
      });
  EndWalkProgress(progress);
  const bool complete = !walk.stopped;
  // The rest must be added before the last WriteOut, and the position line comes after it, since
  // the seek leaves the file position near the start.
  EndMap(map, walk.reached, end, complete);
  WriteOut(file, map.text);
  if (form == MapForm::Ddrescue && !file.failed) {
    // The position is the first byte after the last sector reached, hence the + 1.
    std::string line = PositionLine((walk.reached + 1) * sectors::SectorSize, complete);
    // If the seek fails, the flag keeps WriteOut from putting the line in the wrong place.
    file.failed =
        platform::DosSeek(file.handle, static_cast<int64_t>(positionLine)) != platform::dos::Ok;
    WriteOut(file, line);
  }
  // The call stands before the || so that it is made even after an earlier failure. The same order
  // below makes sure the handle is closed.
  file.failed = platform::DosFlush(file.handle) != platform::dos::Ok || file.failed;
  file.failed = platform::DosClose(file.handle) != platform::dos::Ok || file.failed;
  view::ReadSectorAt(shown);
  view::DrawSector();
  if (file.failed) {
    WalkMessage("Error writing the map to " + name.substr(0, 40));
    return;
  }
  std::string text = SectorCountText(different) + " differ";
  if (unknown > 0) text += ", " + std::to_string(unknown) + " unknown";
  if (!complete) text = "Stopped at sector " + SectorNumberText(walk.reached) + ": " + text;
  WalkMessage(text + "; map saved");
}

}  // namespace dialogs

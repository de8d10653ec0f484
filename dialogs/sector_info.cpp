/*
 * Tells what the shown sector is and offers places to go from it. An Answer joins the disk facts,
 * the file that holds the sector and the places, and LinesOf turns the first two into text; the
 * window and the plain list of lines both build on these steps. The window is built anew after
 * each key that does not end it, while a chosen place or partition moves the view and closes it.
 * The file is looked for when the window first opens and again after F.
 */
#include "dialogs/sector_info.h"

#include <algorithm>

#include "config/colour_scheme.h"
#include "dialogs/partition_list.h"
#include "dialogs/sector_moves.h"
#include "disklayout/fs_structures.h"
#include "disklayout/sector_layout.h"
#include "platform/progress.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/screen_name.h"
#include "ui/windows.h"
#include "view/number_text.h"

namespace dialogs {
namespace {

constexpr int Top = 3, Left = 5, TextWidth = 66;
// Labels are padded to this width, and lines that go on without a label are indented by it, so
// their texts line up.
constexpr int LabelWidth = 13;
// F looks for the file again and L lists the partitions: no place has them.
const std::string ItemKeys = "123456789ABCDEGHIJKMNOPQRSTUVWXYZ";

std::string Number(int64_t value) {
  std::string text = view::NumberText64(value);
  // The number text can have blanks in front for use in columns; here it stands inside sentences,
  // so they are taken off.
  return text.erase(0, text.find_first_not_of(' '));
}

// Names from the disk (labels, file names) as glyphs, one cell each, never
// as control bytes.
std::string FromDisk(const std::string& text) {
  return ui::ScreenNameAsIs(text);
}

std::string Labelled(const std::string& label, const std::string& text) {
  std::string line = label;
  line.resize(LabelWidth, ' ');
  return line + text;
}

std::string Continued(const std::string& text) {
  return std::string(LabelWidth, ' ') + text;
}

std::string TableText() {
  const disklayout::PartitionMap& map = disklayout::SectorLayout.Map;
  // A problem of the reader goes before anything the map says. After that, an empty table type
  // means that no table was found, with the map's problem as the reason if it has one.
  if (!disklayout::SectorLayout.ReaderProblem.empty())
    return disklayout::SectorLayout.ReaderProblem;
  if (map.tableType.empty()) return map.problem.empty() ? "none found" : "none: " + map.problem;
  std::string name = map.tableType == "dos"   ? "MBR (dos)"
                     : map.tableType == "gpt" ? "GPT"
                                              : map.tableType;
  const size_t count = map.partitions.size();
  return name + ", " + std::to_string(count) + (count == 1 ? " partition" : " partitions");
}

// Returns the text for the "File:" line. For a found file it also adds a line with the byte range
// to lines; the other states return early and leave lines as it was.
std::string OwnerText(const disklayout::Owner& o, std::vector<std::string>& lines) {
  using disklayout::OwnerState;
  switch (o.state) {
    case OwnerState::NeedsLibrary:
      return "telling the file needs The Sleuth Kit (libtsk), not built in";
    case OwnerState::NoFileSystem:
      return "no readable file system here";
    case OwnerState::NoFile:
      return "no file holds it";
    case OwnerState::Stopped:
      return "not known: the search was stopped (F looks again)";
    case OwnerState::Failed:
      return "none found; the directories are damaged";
    case OwnerState::NotLooked:
      return "not looked for";
    case OwnerState::Found:
      break;
  }
  std::string bytes;
  // Sectors may reach past a file's end. With a file of 700 bytes, a sector holding bytes 512 to
  // 1023 is shown as 512 - 699, and one that starts at 1024 as slack. A directory keeps its full
  // range.
  if (o.byteFirst >= o.fileSize && !o.directory)
    bytes = "past the file's end (slack; the file has " + Number(o.fileSize) + " bytes)";
  else
    bytes = "bytes " + Number(o.byteFirst) + " - " +
            Number(o.directory ? o.byteLast : std::min(o.byteLast, o.fileSize - 1)) + " of " +
            Number(o.fileSize);
  if (!o.stream.empty()) bytes += " of its stream " + FromDisk(o.stream);
  lines.push_back(Continued(bytes));
  return FromDisk(o.path) + (o.directory ? " (a directory)" : "");
}

struct Answer {
  disklayout::SectorFacts facts;
  disklayout::Owner owner;
  std::vector<disklayout::Place> places;
};

// The order goes from the whole disk down to the file: table, partition, file system, structure,
// file. Facts that are absent mostly leave out their line, so the number of lines varies and the
// window must be sized from it.
std::vector<std::string> LinesOf(const Answer& a) {
  const disklayout::SectorFacts& f = a.facts;
  std::vector<std::string> lines;
  lines.push_back("Sector " + Number(f.sector) + " of " + Number(sectors::LastSector));
  lines.push_back(Labelled("Table:", TableText()));
  const disklayout::DiskReader& reader = disklayout::SectorLayout.Reader;
  if (!reader.sectorSizeNote.empty())
    lines.push_back(Continued(reader.sectorSizeNote));
  else if (reader.sectorSize != disklayout::EditorSectorSize)
    lines.push_back(Continued("disk sectors of " + std::to_string(reader.sectorSize) +
                              " bytes (DEXLON_SECTOR_SIZE)"));
  // Without a table type, TableText has already given this problem as the reason, so it is added
  // here just for a table that was found.
  if (!disklayout::SectorLayout.Map.problem.empty() &&
      !disklayout::SectorLayout.Map.tableType.empty())
    lines.push_back(Continued(disklayout::SectorLayout.Map.problem));
  if (f.tableArea) lines.push_back(Continued("this sector: the " + f.tableArea->name));
  if (f.partition) {
    const disklayout::Partition& p = *f.partition;
    std::string name = p.name.empty() ? "" : ", \"" + FromDisk(p.name) + "\"";
    lines.push_back(Labelled("Partition:", std::to_string(p.number) + ", " + p.typeName + name));
    lines.push_back(Continued("sectors " + Number(p.first) + " - " + Number(p.last) +
                              "; this is its sector " + Number(f.sector - p.first)));
  } else if (!disklayout::SectorLayout.Map.tableType.empty()) {
    // Said only when there is a table, since without one there are no partitions to be outside of.
    lines.push_back(Labelled("Partition:", "outside every partition"));
  }
  if (f.fileSystem) {
    const disklayout::FileSystem& fs = *f.fileSystem;
    // An empty type means that no file system was made out; the problem text then takes the place
    // of its name.
    if (fs.type.empty()) {
      lines.push_back(Labelled("File system:", fs.problem));
    } else {
      std::string text = fs.type + (fs.version.empty() ? "" : " " + fs.version);
      if (!fs.label.empty()) text += ", label \"" + FromDisk(fs.label) + "\"";
      lines.push_back(Labelled("File system:", text));
      if (!fs.problem.empty()) lines.push_back(Continued(FromDisk(fs.problem)));
      // A sector in no named region is called data only if the structures are known; otherwise
      // that cannot be told.
      std::string what = f.region ? f.region->name : fs.structuresKnown ? "data" : "";
      if (f.allocation == disklayout::Allocation::Allocated) what += ", allocated";
      if (f.allocation == disklayout::Allocation::Free) what += what.empty() ? "free" : ", free";
      // Replaces what was put together above.
      if (!fs.structuresKnown && !disklayout::HaveStructureLibrary())
        what = "its structures need The Sleuth Kit (libtsk), not built in";
      if (!what.empty()) lines.push_back(Labelled("Structure:", what));
    }
  }
  // The byte range has to come after the "File:" line, but OwnerText adds it before that line
  // exists. It is therefore collected apart and appended afterwards.
  std::vector<std::string> more;
  const std::string owner = OwnerText(a.owner, more);
  lines.push_back(Labelled("File:", owner));
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Without lookForOwner the owner keeps its initial value, and the file's first sector is not among
// the places.
Answer AnswerFor(int64_t sector, bool lookForOwner) {
  Answer a;
  a.facts = disklayout::FactsAbout(sector);
  if (lookForOwner) {
    // The wait window is for a search that still has to go through the files. When the owners are
    // known already, it would just flash up.
    const bool walks = a.facts.fileSystem && a.facts.fileSystem->structuresKnown &&
                       !disklayout::OwnersKnown(*a.facts.fileSystem);
    const uint8_t attr = config::RoleAttr(config::RoleWait);
    if (walks) {
      ui::OpenWindow(Top, Left, 2, TextWidth + 3, attr, 1, "", attr, true, false);
      ui::WriteAt(Top + 1, Left + 2, attr, "Looking for the file that holds it (a key stops)...");
      platform::PresentIfDue();
    }
    // The callback shows how many files were seen and returns false once a key is pressed, which
    // ends the search.
    a.owner = disklayout::OwnerAt(a.facts, [attr](int64_t seen) {
      ui::WriteAt(Top + 1, Left + 54, attr, std::to_string(seen) + " files");
      platform::PresentIfDue();
      return !ui::TakeStopKey();
    });
    if (walks) ui::CloseWindow();
  }
  a.places = disklayout::PlacesFor(a.facts);
  // Added last, so that the keys of the other places, which go by position, are the same with and
  // without a found file.
  if (a.owner.state == disklayout::OwnerState::Found && a.owner.firstSector >= 0)
    a.places.push_back({"the file's first sector", a.owner.firstSector});
  return a;
}

}  // namespace

// Gives the same text without a window. It looks for the file on every call, and the places are
// limited by the number of item keys, not by the rows of the screen.
std::vector<std::string> SectorInfoLines() {
  Answer a = AnswerFor(sectors::CurrentSector, true);
  std::vector<std::string> lines = LinesOf(a);
  for (size_t i = 0; i < a.places.size() && i < ItemKeys.size(); ++i)
    lines.push_back(std::string(" ") + ItemKeys[i] + "  " + a.places[i].name);
  return lines;
}

void ShowSectorInfo() {
  if (!sectors::TargetOpen()) return;
  const uint8_t normal = config::RoleAttr(config::RoleHelpNormal);
  const uint8_t bright = config::RoleAttr(config::RoleHelpBright);
  bool lookForOwner = true;
  for (;;) {
    Answer a = AnswerFor(sectors::CurrentSector, lookForOwner);
    // Cleared after one use, so that coming back from the partition list does not start the search
    // again.
    lookForOwner = false;
    std::vector<std::string> lines = LinesOf(a);
    // Text rows 4 to 23: the lines, "Go to:", the places, the list.
    const size_t maxPlaces =
        static_cast<size_t>(std::max(0, 20 - static_cast<int>(lines.size()) - 2));
    // With 12 lines, 20 - 12 - 2 = 6 places fit, the 2 being "Go to:" and the list. From 18 lines
    // on none fit; the max keeps the difference from turning into a huge unsigned number.
    const size_t places = std::min({a.places.size(), ItemKeys.size(), maxPlaces});
    const bool list = disklayout::SectorLayout.Map.partitions.size() > 0;
    // The 2 stands for the "Go to:" row and the bottom frame. 12 lines, 6 places and the list make
    // 21, which puts the frame on row 24.
    const int height = static_cast<int>(lines.size() + places + (list ? 1 : 0)) + 2;
    ui::SetCursorShape(0);
    ui::OpenWindow(Top, Left, height, TextWidth + 3, normal, 1, "What is this sector", bright, true,
                   false);
    int row = Top + 1;
    for (const std::string& line : lines) {
      // A long path or label is cut here, or it would run over the right frame.
      std::string shown = line.substr(0, TextWidth);
      ui::WriteAt(row++, Left + 2, normal, shown);
    }
    ui::WriteAt(row++, Left + 2, bright, "Go to:");
    ui::ClearHotZones();
    for (size_t i = 0; i < places; ++i) {
      std::string item = std::string(1, ItemKeys[i]) + "  " + a.places[i].name;
      // The name gets 50 cells, Left + 3 to Left + 52, and so stays clear of the sector number at
      // Left + 54.
      item.resize(TextWidth - 16, ' ');
      ui::WriteAt(row, Left + 3, normal, item.substr(0, TextWidth - 16));
      ui::WriteAt(row, Left + 3, bright, std::string(1, ItemKeys[i]));
      ui::WriteAt(row, Left + TextWidth - 12, normal, Number(a.places[i].sector));
      // Zones 1 to 8 are for places, 9 for the list and 10 for Esc. Places from the ninth on are
      // reached by their key alone.
      if (i < 8)
        ui::SetHotZone(static_cast<int>(i) + 1, row, Left + 1, Left + TextWidth + 2,
                       static_cast<ui::KeyCode>(ItemKeys[i]), true);
      ++row;
    }
    if (list) {
      ui::WriteAt(row, Left + 3, normal, "L  the list of partitions");
      ui::WriteAt(row, Left + 3, bright, "L");
      ui::SetHotZone(9, row, Left + 1, Left + TextWidth + 2, 'L', true);
      ++row;
    }
    const std::string prompt = " Key or click: go there; F: look for the file; Esc closes ";
    ui::WriteAt(Top + height, Left + (TextWidth + 4 - static_cast<int>(prompt.size())) / 2, bright,
                prompt);
    ui::SetHotZone(10, Top + height, Left, Left + TextWidth + 3, ui::KeyEsc, true);
    ui::KeyCode key = ReadWindowInput();
    // Closed before the key is looked at, because the partition list, a move and the next pass of
    // the loop all draw anew.
    ui::CloseWindow();
    if (key == ui::KeyEsc) return;
    // The item keys are capitals, so small letters are raised first.
    if (key >= 'a' && key <= 'z') key = static_cast<ui::KeyCode>(key - 'a' + 'A');
    if (key == 'F') {
      lookForOwner = true;
      continue;
    }
    if (key == 'L' && list) {
      // True means that the view has moved, so this window ends too; after Esc in the list it is
      // built again.
      if (ChoosePartition()) return;
      continue;
    }
    const size_t at = ItemKeys.find(static_cast<char>(key));
    // The search used the key cut down to a char, so a special key could match a letter by chance;
    // the range test keeps those out. The last test refuses item keys that have no row in the
    // window.
    if (key > 0 && key < 128 && at != std::string::npos && at < places) {
      GoToSector(a.places[at].sector);
      return;
    }
  }
}

}  // namespace dialogs

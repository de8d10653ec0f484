#include "search/encoded_find.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "config/colour_scheme.h"
#include "search/encoded_pattern.h"
#include "search/highlight.h"
#include "search/progress_window.h"
#include "search/scan.h"
#include "search/scan_walk.h"
#include "search/search_dialogs.h"
#include "search/search_questions.h"
#include "search/search_state.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_run.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/number_field.h"
#include "view/sector_fields.h"
#include "view/sector_view.h"
#include "view/status_line.h"
#include "view/work_reads.h"

namespace search {

EncodedSearchState EncodedSearch;

namespace {

constexpr int64_t SectorBytes = sectors::SectorSize;
using SectorNumber = std::remove_reference_t<decltype(sectors::CurrentSector)>;
constexpr int64_t RunSectors = sectors::RunSectors;
// The longest form: 30 typed characters of 4 bytes each.
constexpr int64_t MaxPatternBytes = 30 * 4;

struct Found {
  int64_t start = -1;
  int length = 0;
  const char* encoding = "";
};

// The bytes of the scan: what is left of the last stretch (a match may
// start there and end in the next) just before the next sectors, which are
// read to a page-aligned place (the kernel copies far faster there).
class Stream {
 public:
  explicit Stream(const std::vector<EncodedPattern>& patterns) : patterns_(patterns) {
    for (const EncodedPattern& p : patterns)
      keep_ = std::max<int64_t>(keep_, static_cast<int64_t>(p.bytes.size()) - 1);
    // A run buffer with the kept bytes' room before the run.
    buffer_ = sectors::AllocateRunBuffer(static_cast<int32_t>(RunSectors + Prefix / SectorBytes));
    begin_ = Base();
  }
  bool Usable() const { return buffer_ != nullptr; }
  // Where the next sectors go, and how many fit.
  uint8_t* Tail() { return begin_ + length_; }
  int64_t Room() const {
    return (Base() + RunSectors * SectorBytes - (begin_ + length_)) / SectorBytes;
  }
  // After `bytes` bytes of the target from offset `at` were put at Tail():
  // the earliest match from the scan's first offset on, of any form.
  Found Added(int64_t at, int64_t bytes) {
    if (length_ == 0) start_ = at;
    length_ += bytes;
    Found best;
    const int64_t from = std::max<int64_t>(0, from_ - start_);
    for (const EncodedPattern& p : patterns_) {
      const int64_t hit = FindEncoded(p, begin_, length_, from);
      if (hit >= 0 && (best.start < 0 || start_ + hit < best.start))
        best = {start_ + hit, static_cast<int>(p.bytes.size()), p.encoding};
    }
    return best;
  }
  // The same for `bytes` zeros of a hole, put there without a read.
  Found AddedZeros(int64_t at, int64_t bytes) {
    std::memset(Tail(), 0, static_cast<size_t>(bytes));
    return Added(at, bytes);
  }
  // The filter's positions chosen from `bytes` bytes of data at `sample`.
  void ChooseFilter(const uint8_t* sample, int64_t bytes) {
    ChooseFilterPositions(patterns_, sample, static_cast<size_t>(bytes));
  }
  // Keeps the last bytes that may begin a match, just before the base.
  void Advance() {
    const int64_t kept = std::min(keep_, length_);
    std::memmove(Base() - kept, begin_ + length_ - kept, static_cast<size_t>(kept));
    start_ += length_ - kept;
    begin_ = Base() - kept;
    length_ = kept;
  }
  // An unreadable sector or the target's end: nothing runs on past it.
  void Break() {
    begin_ = Base();
    length_ = 0;
  }
  void From(int64_t offset) { from_ = offset; }
  // After Advance() kept zeros of a hole: they stand for the zeros `bytes`
  // further on, the hole's last, where a match may begin and run on into
  // the data after the hole.
  void PassZeros(int64_t bytes) { start_ += bytes; }

 private:
  static constexpr int64_t Prefix = 4096;  // room for the kept bytes, a page
  static_assert(Prefix >= MaxPatternBytes && Prefix % SectorBytes == 0 &&
                sectors::RunTailBytes >= SearchTailBytes);
  uint8_t* Base() const { return buffer_.get() + Prefix; }

  std::vector<EncodedPattern> patterns_;
  sectors::RunBuffer buffer_;
  uint8_t* begin_ = nullptr;
  int64_t keep_ = 0, length_ = 0, start_ = 0, from_ = 0;
};

// A sector the run did not bring whole, read by itself without a pause;
// false when it is unreadable (counted) or the drive is gone (the scan
// ends), or a key was typed while the drive was busy.
bool ReadAlone(int64_t sector, Stream& stream, Found& found) {
  const view::WorkRead read = view::ReadSectorForWorkAt(static_cast<SectorNumber>(sector));
  if (read == view::WorkRead::DriveGone || ui::KeyWaiting()) SearchAborted = true;
  if (read != view::WorkRead::Read) {
    stream.Break();
    return false;
  }
  const uint16_t bytes = sectors::ValidBytes;
  std::memcpy(stream.Tail(), sectors::SectorBuffer.data(), bytes);
  found = stream.Added(sector * SectorBytes, bytes);
  if (bytes < SectorBytes) stream.Break();
  return true;
}

// Whether a form of the text lies in zeros too (NUL characters typed as
// \u{0}): then it may match anywhere in a hole.
bool MatchesInZeros(const std::vector<EncodedPattern>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [](const EncodedPattern& p) {
    for (size_t k = 0; k < p.bytes.size(); ++k)
      if (p.bytes[k] != 0 && p.other[k] != 0) return false;
    return true;
  });
}

Found Scan(const std::vector<EncodedPattern>& patterns, int64_t fromOffset) {
  Stream stream(patterns);
  if (!stream.Usable()) return {};
  stream.From(fromOffset);
  const bool inZeros = MatchesInZeros(patterns);
  for (ScanWalk walk(fromOffset / SectorBytes); !walk.Done();) {
    if (ui::KeyWaiting()) SearchAborted = true;
    if (SearchAborted) return {};
    const ScanWalk::Stretch stretch = walk.Next(stream.Room());
    const int64_t first = stretch.first;
    if (stretch.hole) {
      // The hole's first sector as the zeros a read would give: a match
      // from the data before may end in it. A text that zeros cannot hold
      // matches nowhere else in the hole but in its last bytes, which the
      // zeros kept stand for; one they can hold is found within a sector or
      // two, sector by sector.
      const Found found = stream.AddedZeros(first * SectorBytes, SectorBytes);
      if (found.start >= 0) return found;
      stream.Advance();
      const int64_t passed = inZeros ? 1 : stretch.count;
      stream.PassZeros((passed - 1) * SectorBytes);
      walk.Passed(passed, true);
      continue;
    }
    const int64_t count = stretch.count;
    const int64_t whole = sectors::ReadSectorRun(stream.Tail(), first, count);
    // The filter's bytes come from the data, as the search within sectors
    // chooses its own.
    if (walk.FilterDue(whole)) stream.ChooseFilter(stream.Tail(), whole * SectorBytes);
    // A sector of the bad-sector set in the run holds no bytes of the
    // target: counted, and nothing runs on past it.
    const int64_t readable = sectors::ReadableStretch(first, whole);
    Found found = stream.Added(first * SectorBytes, readable * SectorBytes);
    if (found.start >= 0) return found;
    int64_t passed = count;
    if (readable < whole) {
      view::CountUnreadable();
      stream.Break();
      passed = readable + 1;
    } else if (whole < count) {
      ReadAlone(first + whole, stream, found);
      if (found.start >= 0) return found;
      passed = whole + 1;
    }
    stream.Advance();
    walk.Passed(passed, false);
  }
  return {};
}

// Paints `length` bytes of the current sector from `offset` as a match.
void Paint(int offset, int length) {
  MatchOffset = static_cast<uint16_t>(offset);
  SearchPattern.assign(reinterpret_cast<const char*>(sectors::SectorBuffer.data()) + offset,
                       static_cast<size_t>(length));
  MatchShown = true;
  HighlightMatch();
}

void Show(const Found& found) {
  const int64_t sector = found.start / SectorBytes;
  const int offset = static_cast<int>(found.start % SectorBytes);
  view::ReadSectorAt(static_cast<SectorNumber>(sector));
  view::DrawSector();
  const int here = std::min<int>(found.length, static_cast<int>(SectorBytes) - offset);
  Paint(offset, here);
  EncodedSearch.MatchStart = found.start;
  EncodedSearch.MatchLength = found.length;
  EncodedSearch.Encoding = found.encoding;
  EncodedSearch.RestSector = here < found.length ? sector + 1 : -1;
  EncodedSearch.RestBytes = found.length - here;
  std::string text = std::string("Found in ") + found.encoding;
  if (EncodedSearch.RestBytes > 0) text += ": it continues in the next sector (PgDn)";
  view::ShowNotice(text, 2);
}

void Run(int64_t fromOffset) {
  const std::u32string text = TypedTextToUnicode(EncodedSearch.Typed);
  std::vector<EncodedPattern> patterns = EncodeText(text, IgnoreCase);
  if (patterns.empty()) {
    view::Click();
    return;
  }
  SearchAborted = false;
  MatchShown = false;
  PatternText = EncodedSearch.Typed;
  OpenProgressWindow();
  const Found found = Scan(patterns, fromOffset);
  CloseProgressWindow();
  view::DrawStatusLine();
  view::ReportWorkEnd();
  if (found.start >= 0) {
    Show(found);
    return;
  }
  ReportSearchEnd();
}

uint8_t Attr(int role) {
  return config::RoleAttr(role);
}

// The text, asked again while it names no character; false on Esc or empty.
bool AskText() {
  for (;;) {
    ui::KeyCode key = 0;
    // A typed é arrives as its code page 437 byte, which the text reads so.
    ui::InputFieldOfBytes(12, 32, 30, Attr(config::RoleFilename), EncodedSearch.Typed, key);
    if (key == ui::KeyEsc || EncodedSearch.Typed.empty()) return false;
    if (!TypedTextToUnicode(EncodedSearch.Typed).empty()) return true;
    view::Click();
  }
}

}  // namespace

void FindEncodedText() {
  using namespace config;
  SearchOrigin = sectors::CurrentSector;
  ui::OpenWindow(10, 10, 5, 60, RoleAttr(RoleSectorDialog), 3, "Find Text (UTF-8, UTF-16)",
                 RoleAttr(RoleFilename), true, true);
  ui::WriteAt(12, 12, RoleAttr(RoleSectorDialog), "Enter text to find: ");
  ui::WriteAt(12, 32, RoleAttr(RoleFilename), EncodedSearch.Typed);
  ui::WriteAt(13, 12, RoleAttr(RoleSectorDialog), "Start at sector:    ");
  ui::WriteAt(13, 32, RoleAttr(RoleFilename), view::StartSectorText);
  auto leave = [] {
    ui::CloseWindow();
    ui::SetCursorShape(0);
  };
  if (!AskText()) return leave();
  ui::KeyCode key = 0;
  view::InputNumberField(13, 32, view::SectorFieldLength(5), RoleAttr(RoleFilename),
                         view::StartSectorText, key);
  if (key == ui::KeyEsc) return leave();
  const int64_t start = StartSector();
  AskIgnoreCase();
  ui::CloseWindow();  // the case question
  ui::CloseWindow();  // the dialog
  ui::SetCursorShape(0);
  EncodedSearch.Ready = true;
  LastSearchKind = SearchKind::Encoded;
  Run(start * SectorBytes);
}

void RepeatEncodedSearch() {
  const int64_t current = sectors::CurrentSector;
  const int64_t matchSector = EncodedSearch.MatchStart / SectorBytes;
  // Still at the last match (or the sector its rest is in): on from the
  // byte after its start; elsewhere from the next sector.
  int64_t from = (current + 1) * SectorBytes;
  if (EncodedSearch.MatchStart >= 0 && (current == matchSector || current == matchSector + 1))
    from = EncodedSearch.MatchStart + 1;
  if (from / SectorBytes > sectors::LastSector) {
    view::Click();
    return;
  }
  SearchOrigin = sectors::CurrentSector;
  Run(from);
}

void ShowRestOfMatch() {
  if (EncodedSearch.RestBytes <= 0) return;
  const int64_t current = sectors::CurrentSector;
  if (current == EncodedSearch.RestSector && !MatchShown) {
    Paint(0, std::min<int>(EncodedSearch.RestBytes, sectors::ValidBytes));
    EncodedSearch.RestBytes = 0;
  } else if (current != EncodedSearch.RestSector && current != EncodedSearch.RestSector - 1) {
    EncodedSearch.RestBytes = 0;
  }
}

void ResetEncodedSearch() {
  EncodedSearch = {};
}

}  // namespace search

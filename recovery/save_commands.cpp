#include "recovery/save_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "config/colour_scheme.h"
#include "platform/progress.h"
#include "recovery/open_recovery.h"
#include "recovery/record_file.h"
#include "recovery/recovery_state.h"
#include "recovery/shown_name.h"
#include "sectors/bad_sectors.h"
#include "sectors/holes.h"
#include "sectors/sector_run.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/main_frame.h"
#include "view/number_field.h"
#include "view/number_text.h"
#include "view/status_line.h"
#include "view/work_reads.h"

namespace recovery {
namespace {

using config::RoleAttr;
using config::RoleFilename;
using config::RoleSectorDialog;

// What ShowMessage can show on one line.
constexpr int MessageWidth = 72;
// The range fields hold at least six characters, more when the target's
// last sector number is longer.
constexpr size_t RangeFieldMinimum = 6;

void ShowSaveMessage(const std::string& text, int seconds, int beeps) {
  view::ShowMessage(text, RoleAttr(config::RoleEvenMain), RoleAttr(config::RoleHeadingOdd), seconds,
                    beeps);
}

// A file another program removed, replaced or cut is closed: F1 opens it
// (or another) anew, with the question of where its records go.
void ShowSaveError() {
  if (Recovery.ChangedByOthers) {
    CloseRecoveryFile();
    view::DrawRecoveryIndicator();
    ShowSaveMessage(
        "Save file removed or changed by another program: nothing written, the file is closed", 3,
        3);
    return;
  }
  ShowSaveMessage("Error writing to Save file", 3, 3);
}

int RangeFieldWidth() {
  const std::string last = std::to_string(std::max(sectors::LastSector, int64_t{0}));
  return static_cast<int>(std::max(RangeFieldMinimum, last.size()));
}

// The two fields; false on Esc. Enter in the first moves to the second,
// Enter in the second accepts; F2 stays in the field it ended.
bool AskRange(std::string& firstText, std::string& lastText) {
  const int width = RangeFieldWidth();
  bool onFirst = true;
  for (;;) {
    ui::KeyCode key = 0;
    view::InputNumberField(onFirst ? 12 : 13, 39, width, RoleAttr(RoleFilename),
                           onFirst ? firstText : lastText, key);
    if (key == ui::KeyEsc) return false;
    if (key != ui::KeyEnter) continue;
    if (!onFirst) return true;
    onFirst = false;
  }
}

// The range in batches of up to a run of records: the sectors of the target
// read with one transfer, the records written with one write. Sectors
// outside the target are zero records, the bytes a read there would leave,
// without a read or its error pause; a sector the run did not bring whole
// (the short last sector of a file, a drive gone) is read by itself, and
// ends its batch. Unreadable sectors are zero records, counted, without a
// pause. The sectors of a hole are zero records too, without a read.
struct RangeSaver {
  int64_t next;  // the next sector to save
  int64_t last;
  uint8_t* batch;  // RunSectors records; null: one record at a time
  bool stopped = false;
  bool done = false;

  int32_t BatchLimit() const { return batch ? sectors::RunSectors : 1; }

  // Fills records from the sectors next, next + 1, ... and returns how
  // many it filled (at least one).
  int32_t FillBatch(uint8_t* records, int32_t room) {
    const int64_t end = last - next < room ? last : next + room - 1;
    if (next < 0 || next > sectors::LastSector) {
      // Outside the target up to its start or to the end of the range.
      const int64_t through = next < 0 ? std::min<int64_t>(end, -1) : end;
      const auto count = static_cast<int32_t>(through - next + 1);
      std::memset(records, 0, static_cast<size_t>(count) * sectors::SectorSize);
      return count;
    }
    // A hole's records are its zeros, written without a read; a run of data
    // ends where the next hole begins.
    const sectors::SectorStretch stretch = sectors::StretchFrom(next);
    const auto count = static_cast<int32_t>(
        std::min<int64_t>(std::min<int64_t>(end, sectors::LastSector) - next + 1,
                          std::max<int64_t>(stretch.sectors, 1)));
    if (stretch.hole) {
      std::memset(records, 0, static_cast<size_t>(count) * sectors::SectorSize);
      return count;
    }
    const auto whole =
        batch ? static_cast<int32_t>(sectors::ReadSectorRun(records, next, count)) : 0;
    if (whole > 0) {
      // Unreadable sectors of the run are its zeros: counted, no pause.
      for (int64_t s = next; s < next + whole; ++s)
        if (sectors::SectorKnownBad(s)) view::CountUnreadable();
      return whole;
    }
    ShowRecord(RecordCounter + 1, next);
    // Read by itself, without a pause: an unreadable sector is a zero
    // record; a drive that is gone ends the range after it.
    if (view::ReadSectorForWorkAt(next) == view::WorkRead::DriveGone) stopped = true;
    std::memcpy(records, sectors::SectorBuffer.data(), sectors::SectorSize);
    return 1;
  }

  // The progress: the record and the sector it comes from (the status row
  // follows the sectors of the target).
  static void ShowRecord(int64_t record, int64_t sector) {
    ui::WriteAt(14, 44, RoleAttr(RoleSectorDialog), std::to_string(record));
    if (sector >= 0 && sector <= sectors::LastSector) view::DrawStatusLineAt(sector);
  }

  // The records of a batch, one by one as a record written alone would be
  // shown: a present shows the record in hand, and a key waiting then
  // stops the range after it. Returns how many records the batch keeps.
  int32_t PaceBatch(int64_t firstRecord, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
      if (!platform::PresentIfDue()) continue;
      if (ui::TakeStopKey()) {
        stopped = true;
        return k + 1;
      }
      if (k + 1 < count) ShowRecord(firstRecord + k + 1, next + k + 1);
    }
    return count;
  }

  // The next batch written; false when a record could not be.
  bool SaveBatch() {
    static std::array<uint8_t, sectors::SectorSize> single{};
    uint8_t* records = batch ? batch : single.data();
    // At the highest record number the range fails.
    const int64_t numbersLeft = HighestRecord - RecordCounter;
    if (numbersLeft <= 0) return false;
    const auto room = static_cast<int32_t>(std::min<int64_t>(BatchLimit(), numbersLeft));
    const int64_t firstRecord = RecordCounter + 1;
    ShowRecord(firstRecord, next);
    int32_t count = FillBatch(records, room);
    count = PaceBatch(firstRecord, count);
    const int32_t whole = WriteRecords(firstRecord, records, count);
    // As a record written alone: the counter names the record that failed.
    RecordCounter = firstRecord + std::min(whole, count - 1);
    // The last sector saved ends the range, before a step past the highest
    // number a sector text reaches.
    if (last - next < count)
      done = true;
    else
      next += count;
    return whole == count;
  }
};

// Writes sectors first to last as the next records; false at the first
// write that fails, the file then holding exactly the records before it.
// A key stops the range after the record in hand: a typed range can reach
// billions of sectors, and nothing that long may run without a way out.
// The records reach the medium with one flush at the end.
bool WriteSectorRange(int64_t first, int64_t last) {
  ui::WriteAt(14, 22, RoleAttr(RoleFilename), "Writing save sector #");
  sectors::RunBuffer buffer = sectors::AllocateRunBuffer();
  RangeSaver saver{first, last, buffer.get()};
  while (saver.next <= saver.last && !saver.done && !saver.stopped)
    if (!saver.SaveBatch()) return false;
  return FlushRecords();
}

// What a range save did, once its windows are gone: how many records went
// to which file.
void ShowRangeSummary(int64_t records) {
  const std::string text =
      std::to_string(records) + (records == 1 ? " record" : " records") + " written to ";
  view::ShowNotice(text + ShownName(MessageWidth - static_cast<int>(text.size())), 2);
}

}  // namespace

void SaveSector() {
  if (!RecoveryOpen) {
    OpenOrCloseRecovery();
    return;
  }
  if (!AdvanceRecordCounter() || !WriteRecord(RecordCounter, sectors::SectorBuffer.data()) ||
      !FlushRecords()) {
    ShowSaveError();
    return;
  }
  const std::string text = "Sector #" + std::to_string(RecordCounter) + " written to ";
  ShowSaveMessage(text + ShownName(MessageWidth - static_cast<int>(text.size())), 2, 0);
}

void SaveRange() {
  if (!RecoveryOpen) {
    OpenOrCloseRecovery();
    if (!RecoveryOpen) return;
  }
  ui::OpenWindow(10, 15, 5, 50, RoleAttr(RoleSectorDialog), 3, "Save a Range",
                 RoleAttr(RoleFilename), true, true);
  ui::WriteMarked(12, 18, RoleAttr(RoleSectorDialog), "Start with sector:");
  ui::WriteMarked(13, 18, RoleAttr(RoleSectorDialog), "Save through sector:");
  std::string firstText, lastText;
  if (!AskRange(firstText, lastText)) {
    ui::CloseWindow();
    return;
  }
  ui::OpenWindow(12, 20, 4, 40, RoleAttr(RoleSectorDialog), 1, "Writing...", RoleAttr(RoleFilename),
                 true, true);
  view::StartWorkCount(15, 21, RoleAttr(RoleFilename));
  const int64_t first = view::ParseNumber64(firstText);
  const int64_t last = view::ParseNumber64(lastText);
  const int64_t remembered = sectors::CurrentSector;
  const auto recordsBefore = RecordCounter;
  // Shown over the progress window, which still holds the record that failed.
  const bool saved = WriteSectorRange(first, last);
  if (!saved) ShowSaveError();
  ui::CloseWindow();
  view::ReportWorkEnd();
  view::ReadSectorAt(remembered);
  ui::CloseWindow();
  if (saved) ShowRangeSummary(RecordCounter - recordsBefore);
}

}  // namespace recovery

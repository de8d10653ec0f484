#include "recovery/save_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "config/colour_scheme.h"
#include "platform/progress.h"
#include "recovery/open_recovery.h"
#include "recovery/record_file.h"
#include "recovery/recovery_state.h"
#include "recovery/shown_name.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/main_frame.h"
#include "view/number_text.h"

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
  const std::string last = std::to_string(std::max(sectors::LastSector, 0));
  return static_cast<int>(std::max(RangeFieldMinimum, last.size()));
}

// The two fields; false on Esc. Enter in the first moves to the second,
// Enter in the second accepts; F2 stays in the field it ended.
bool AskRange(std::string& firstText, std::string& lastText) {
  const int width = RangeFieldWidth();
  bool onFirst = true;
  for (;;) {
    ui::KeyCode key = 0;
    ui::InputField(onFirst ? 12 : 13, 39, width, RoleAttr(RoleFilename),
                   onFirst ? firstText : lastText, key);
    if (key == ui::KeyEsc) return false;
    if (key != ui::KeyEnter) continue;
    if (!onFirst) return true;
    onFirst = false;
  }
}

// Writes sectors first to last as the next records; false at the first
// write that fails. A sector outside the target is a zero record, the
// bytes a read there would leave, without a read or its error pause. A key
// stops the range after the record being written: a typed range can reach
// two billion sectors, and nothing that long may run without a way out.
bool WriteSectorRange(int32_t first, int32_t last) {
  static const std::array<uint8_t, sectors::SectorSize> zeros{};
  ui::WriteAt(14, 22, RoleAttr(RoleFilename), "Writing save sector #");
  // 64-bit, so a range that ends at the highest sector number still ends.
  for (int64_t s = first; s <= last; ++s) {
    if (!AdvanceRecordCounter()) return false;
    ui::WriteAt(14, 44, RoleAttr(RoleSectorDialog), std::to_string(RecordCounter));
    const uint8_t* record = zeros.data();
    if (s >= 0 && s <= sectors::LastSector) {
      sectors::CurrentSector = static_cast<int32_t>(s);
      view::ReadCurrentSector();  // the status row follows the sectors
      record = sectors::SectorBuffer.data();
    }
    if (!WriteRecord(RecordCounter, record)) return false;
    platform::PresentIfDue();  // the count and the status row reach the screen
    if (ui::TakeStopKey()) break;
  }
  return FlushRecords();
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
  const int32_t first = view::ParseNumber(firstText);
  const int32_t last = view::ParseNumber(lastText);
  const int32_t remembered = sectors::CurrentSector;
  // Shown over the progress window, which still holds the record that failed.
  if (!WriteSectorRange(first, last)) ShowSaveError();
  ui::CloseWindow();
  sectors::CurrentSector = remembered;
  view::ReadCurrentSector();
  ui::CloseWindow();
}

}  // namespace recovery

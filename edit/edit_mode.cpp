#include "edit/edit_mode.h"

#include <array>

#include "config/colour_scheme.h"
#include "edit/edit_help.h"
#include "edit/edit_keys.h"
#include "edit/edit_screen.h"
#include "edit/write_sector.h"
#include "platform/video.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/key_bars.h"
#include "view/layout_hint.h"
#include "view/main_frame.h"
#include "view/sector_view.h"
#include "view/status_line.h"
#include "view/value_panel.h"

namespace edit {

EditModeState EditMode;

namespace {

using ui::KeyF3;
using ui::KeyF4;
using ui::KeyShiftF3;

// The labels of the edit key bar on row 25, by cell offset; the position
// bar's arrow zones of the main screen stay in force besides them.
struct MouseSpot {
  uint16_t startOffset, endOffset;
  ui::KeyCode key;
};
constexpr MouseSpot EditMouseSpots[] = {
    {3846, 3874, ui::KeyTab},  // columns 4-18: Tab:Hex <-> ASCII
    {3880, 3922, KeyF3},       // 21-42: F3:Return to Read mode
    {3928, 3972, KeyF4},       // 45-67: F4:Write sector to disk
    {3978, 3992, ui::KeyF10},  // 70-77: F10:Help
};

ui::KeyCode ReadEditKey() {
  // A pasted text is typed into the sector (as hex digits or characters);
  // it never reaches F4's question or any other.
  const ui::PasteWelcome pasteIsText;
  ui::MouseShow();
  ui::WaitRelease = true;
  ui::KeyCode key = ui::WaitInput();
  ui::MouseHide();
  if (key >= 0) return key;
  for (const MouseSpot& spot : EditMouseSpots)
    if (ui::MouseOffset >= spot.startOffset && ui::MouseOffset <= spot.endOffset) return spot.key;
  return key;
}

// Esc and F3: the sector is read again, which throws every change away.
void CancelEdit(const std::array<uint8_t, sectors::SectorSize>& bytesAtStart,
                uint16_t validAtStart) {
  ui::SetCursorShape(0);
  EditCancelled = true;
  const bool read = view::ReadCurrentSector().status == sectors::ReadStatus::Ok;
  EditMode.SameBytesReread =
      read && sectors::ValidBytes == validAtStart && sectors::SectorBuffer == bytesAtStart;
}

void RunEditCommand(ui::KeyCode key, const std::array<uint8_t, sectors::SectorSize>& bytesAtStart,
                    uint16_t validAtStart) {
  if (MoveCursor(key)) return;
  if (key < 0) {
    if (view::ValuePanel.Shown)
      MoveCursorToPointer(view::ValuePanel.Top, view::ValuePanel.Top + view::ValuePanelRows - 1);
    else
      MoveCursorToPointer(0, -1);
    return;
  }
  switch (key) {
    case ui::KeyEsc:
    case KeyF3:
      CancelEdit(bytesAtStart, validAtStart);
      break;
    case KeyF4:
      // Declined or failed (and reported): editing goes on with every change
      // still in the buffer and on the screen. Discarded (the sector had
      // changed on disk): the sector was read again, and read mode shows it.
      if (WriteSector() == WriteOutcome::Discarded) {
        ui::SetCursorShape(0);
        EditCancelled = true;
        EditMode.SameBytesReread = false;
      }
      break;
    case ui::KeyF10:
      ShowEditHelp();
      break;
    case KeyShiftF3:
      EditMode.InspectorOn = !EditMode.InspectorOn;
      break;
    default:
      break;  // PgUp, PgDn and the rest: edit mode never leaves its sector
  }
}

// The cursor mark moves under a hidden panel, so that the cells it gives
// back are the dump's; the panel then comes back in the half the cursor is
// not in, showing the bytes from the cursor on.
void FollowCursor() {
  view::HideValuePanel();
  ShowEditCursor();
  if (EditMode.InspectorOn) view::ShowValuePanel(EditCursor - 1);
}

void EditSector(const std::array<uint8_t, sectors::SectorSize>& bytesAtStart,
                uint16_t validAtStart) {
  SectorWritten = false;
  EditCancelled = false;
  HexEntry = true;
  LowNibble = false;
  SectorBase = sectors::CurrentSector * sectors::SectorSize;
  EditCursor = 1;
  PrevCursor = 1;
  SavedAttr = config::RoleAttr(config::RoleHeadingOdd);
  DrawEditStatus();
  ui::SetCursorLines(13);  // a block
  FollowCursor();
  while (!SectorWritten && !EditCancelled) {
    ShowEditStatusValues();
    ui::KeyCode key = ReadEditKey();
    if (key == ui::KeyTab) {
      // A half-typed byte keeps its first digit.
      HexEntry = !HexEntry;
      LowNibble = false;
    } else {
      if (key < ui::ExtendedKey(0)) TypeKey(key);
      RunEditCommand(key, bytesAtStart, validAtStart);
    }
    if (!SectorWritten && !EditCancelled) FollowCursor();
  }
  view::HideValuePanel();
  EraseEditStatus();
  ui::SetCursorShape(0);
}

void ShowMode(const char* mode, void (*drawKeyBar)()) {
  view::ClearModeArea();
  ui::WriteAt(2, 64, config::RoleAttr(config::RoleFilename), mode);
  view::DrawEndMarker();
  drawKeyBar();
}

}  // namespace

void EnterEditMode() {
  if (RefuseReadOnlyTarget()) return;
  // No byte to edit: an empty target, or a file cut short since it was read.
  if (sectors::LastSector < 0 || sectors::ValidBytes == 0) {
    view::Click();
    return;
  }
  std::array<uint8_t, platform::ScreenBytes> screen{};
  ui::CopyFromScreen(0, screen.data(), platform::ScreenBytes);
  const std::array<uint8_t, sectors::SectorSize> bytesAtStart = sectors::SectorBuffer;
  const uint16_t validAtStart = sectors::ValidBytes;
  if (sectors::Unreadable) view::DrawSectorBytes();
  ShowMode(" Edit ", view::DrawEditKeyBar);
  view::ClearLayoutHint();
  EditSector(bytesAtStart, validAtStart);
  ShowMode(" Read ", view::DrawReadKeyBar);
  // The old picture is true only when the re-read brought back the bytes it
  // shows; after a failed read (or bytes changed by someone else) the dump
  // is drawn from what the buffer holds now.
  if (EditCancelled && EditMode.SameBytesReread) {
    ui::CopyToScreen(screen.data(), 0, platform::ScreenBytes);
  } else {
    view::ResetDumpColours();
    view::DrawSector();
  }
}

void ResetEditMode() {
  EditMode = {};
}

}  // namespace edit

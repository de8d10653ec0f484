#include "print/print_command.h"

#include <algorithm>
#include <string>

#include "config/colour_scheme.h"
#include "platform/dos_errors.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "print/print_sector.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/status_line.h"
#include "view/work_reads.h"

namespace print {
namespace {

using config::RoleAttr;
using config::RoleEscape;

constexpr char FormFeed[] = "\x0C";
constexpr char BlankLines[] = " \r\n \r\n \r\n";
constexpr char PageEnd[] = "\x0C\r\n";

// Whole KeyCodes: F9 (323) has a "C" in its low byte and is no C.
bool IsAnswer(ui::KeyCode key) {
  return key == 'C' || key == 'c' || key == 'F' || key == 'f' || key == ui::KeyEsc;
}

// Every sector from the first to the last, two to a page: 22 lines, three
// blank ones, 22 lines, three blank ones, a form feed. Each sector, its
// blank lines and its page end go to the printer in one write. The loop
// ends after the first sector whose write failed, or after the sector being
// printed when a key is pressed (a whole disk is hours of printing); the
// error box comes before the sector shown at the start is read and shown
// again.
// Every sector printed, until a key stops it after the sector in hand.
// Returns the summary to show once the question is gone: how many sectors
// were printed; empty after a printer failure (already reported).
std::string PrintWholeTarget() {
  // Wide enough for "Printing sector " and every digit of the last sector.
  const int digits = static_cast<int>(std::to_string(sectors::LastSector).size());
  ui::OpenWindow(12, 30, 2, std::max(30, 19 + digits), RoleAttr(config::RoleEvenMain), 1, "", 0,
                 true, true);
  view::StartWorkCount(14, 32, RoleAttr(config::RoleHeadingOdd));
  const int64_t shown = view::ShownSector;
  bool ok = true;
  int64_t s = 0;
  bool stopped = false;
  std::string text;
  sectors::HoleCursor holes;  // a hole's pages are its zeros, printed without a read
  do {
    ui::WriteAt(13, 32, RoleAttr(config::RoleHeadingOdd), "Printing sector " + std::to_string(s));
    // An unreadable sector prints its mark, without a pause; a drive that
    // is gone ends the print.
    if (view::ReadSectorOrHoleAt(s, holes) == view::WorkRead::DriveGone) break;
    text.clear();
    AppendCurrentSector(text);
    text += BlankLines;
    if (s % 2 == 1) text += PageEnd;
    ok = PrintText(text);
    platform::PresentIfDue();  // the progress box counts on screen
    stopped = ui::TakeStopKey();
    ++s;
  } while (s <= sectors::LastSector && ok && !stopped);
  if (ok) ok = PrintText(FormFeed);
  // A command still busy with the job is waited for (within bounds) while
  // the progress box is up.
  ok = platform::PrinterClose() == platform::dos::Ok && ok;
  ui::CloseWindow();
  if (!ok) ShowPrinterError();
  view::ReportWorkEnd();
  view::ReadSectorAt(shown);
  if (!ok) return "";
  return std::to_string(s) + (s == 1 ? " sector" : " sectors") + " printed" +
         (stopped ? " (stopped by a key)" : "");
}

}  // namespace

void PrintCommand() {
  const std::string prompt =
      "Print <" + RoleEscape(config::RoleFilename) + "C" + RoleEscape(config::RoleSectorDialog) +
      ">urrent sector only or the whole <" + RoleEscape(config::RoleFilename) + "F" +
      RoleEscape(config::RoleSectorDialog) + ">ile (" + RoleEscape(config::RoleFilename) + "C" +
      RoleEscape(config::RoleSectorDialog) + "/" + RoleEscape(config::RoleFilename) + "F" +
      RoleEscape(config::RoleSectorDialog) + "):";
  const int n = ui::VisibleLength(prompt);
  ui::OpenWindow(8, 38 - n / 2, 2, n + 4, RoleAttr(config::RoleSectorDialog), 3, "Print Sector(s)",
                 RoleAttr(config::RoleFilename), true, true);
  ui::WriteMarked(9, 40 - n / 2, RoleAttr(config::RoleSectorDialog), prompt);
  ui::SetCursor(9, n / 2 + 40);
  ui::SetCursorShape(1);
  ui::KeyCode key = 0;
  do key = ui::ReadKeyCode();
  while (!IsAnswer(key));
  ui::WriteAtCursor(std::string(1, static_cast<char>(key)), RoleAttr(config::RoleFilename));
  ui::SetCursorShape(0);
  std::string summary;
  if (key != ui::KeyEsc) {
    if (platform::PrinterOpen() != platform::dos::Ok) {
      ShowPrinterError();
    } else if (key == 'C' || key == 'c') {
      bool ok = PrintSector();
      if (!(platform::PrinterClose() == platform::dos::Ok && ok)) ShowPrinterError();
    } else {
      summary = PrintWholeTarget();
    }
  }
  ui::CloseWindow();
  if (!summary.empty()) view::ShowNotice(summary, 2);
}

void ShowPrinterError() {
  if (ui::KeyWaiting()) ui::ReadKeyCode();
  const std::string refusal = platform::PrinterRefusal();
  const std::string why = refusal.empty() ? " accessing printer.  " : " " + refusal + ".  ";
  const std::string text = " ERROR " + RoleEscape(config::RoleHeadingOdd) + ui::PlainCells(why) +
                           RoleEscape(config::RoleEvenMain) + "Press any key: ";
  const int n = ui::VisibleLength(text);
  ui::OpenWindow(7, 38 - n / 2, 4, n + 4, RoleAttr(config::RoleEvenMain), 3, "Problem!",
                 RoleAttr(config::RoleHeadingOdd), true, true);
  ui::WriteMarked(9, 40 - n / 2, RoleAttr(config::RoleFilename), text);
  ui::SetCursor(9, n / 2 + 41);
  ui::SetCursorShape(1);
  ui::ReadKeyCode();
  ui::SetCursorShape(0);
  ui::CloseWindow();
}

}  // namespace print

/*
 * Takes back the newest write that the run's journal still offers, once the user has agreed.
 * NextWrite picks the record, Confirm asks about it, and the same record then goes to
 * TakeBackInTheRun. Refusals end in a message, while success rereads and redraws the current
 * sector. Nothing is kept here between calls: the journal decides which write comes next.
 */
#include "edit/take_back.h"

#include <string>

#include "config/colour_scheme.h"
#include "journal/journal_writer.h"
#include "journal/undo.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/number_text.h"
#include "view/sector_view.h"

namespace edit {
namespace {

using config::RoleAttr;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Drops the padding before a number, so "   42" becomes "42"; a text of blanks alone is returned
  // whole, since substr(npos) would throw.
  return first == std::string::npos ? text : text.substr(first);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Refuse(const std::string& text) {
  view::ShowMessage(text, RoleAttr(config::RoleEvenMain), RoleAttr(config::RoleHeadingOdd), 3, 1);
}

bool Confirm(const journal::WriteRecord& w) {
  using namespace config;
  ui::OpenWindow(10, 20, 10, 40, RoleAttr(RoleSectorDialog), 3, "TAKE BACK a Write",
                 RoleAttr(RoleSectorDialog), true, true);
  ui::WriteAt(12, 24, RoleAttr(RoleFilename),
              "Put back what sector " + Trimmed(view::NumberText64(w.sector)));
  ui::WriteAt(14, 24, RoleAttr(RoleFilename), "held before this run's last write");
  // The text starts at column 24, so 34 characters end at column 57, inside the 40 columns from
  // 20; "to " leaves 31 of them for the name.
  ui::WriteAt(16, 24, RoleAttr(RoleFilename),
              ui::PlainCells("to " + BaseName(w.path)).substr(0, 34));
  ui::WriteMarked(18, 24, RoleAttr(RoleFilename),
                  "<" + RoleEscape(RoleSectorDialog) + "Y" + RoleEscape(RoleFilename) + ">es or <" +
                      RoleEscape(RoleSectorDialog) + "N" + RoleEscape(RoleFilename) + ">o:");
  ui::SetCursorShape(1);
  // The prompt's 14 visible characters fill columns 24 to 37, and the cursor waits after one
  // blank.
  ui::SetCursor(18, 39);
  const ui::KeyCode answer = ui::ReadKeyCode();
  ui::SetCursorShape(0);
  ui::CloseWindow();
  return answer == 'y' || answer == 'Y';
}

// The newest write still to take back; false, told, when there is none. A
// write the target had refused left nothing behind: it is recorded as such
// on the way to the one before it.
bool NextWrite(journal::WriteRecord& w) {
  for (;;) {
    bool failed = false, found = false;
    std::string error;
    if (!journal::NewestWriteToTakeBack(w, failed, found, error)) {
      Refuse("Nothing can be taken back: " + error);
      return false;
    }
    if (!found) {
      Refuse("No write of this run is left to take back");
      return false;
    }
    if (!failed) return true;
    // Only NothingToTakeBack moves the loop on to an older write; with another outcome w goes to
    // the question and is tried again, this time with false.
    const journal::TakeBackOutcome outcome = journal::TakeBackInTheRun(w, true);
    if (outcome.kind != journal::TakeBackOutcome::Kind::NothingToTakeBack) return true;
  }
}

}  // namespace

void TakeBackLastWrite() {
  journal::WriteRecord w;
  // NextWrite has to come first because it fills w for the question; it has already told its own
  // refusal, while a No ends silently.
  if (!NextWrite(w) || !Confirm(w)) return;
  const journal::TakeBackOutcome outcome = journal::TakeBackInTheRun(w, false);
  const std::string sector = "Sector " + Trimmed(view::NumberText64(w.sector));
  if (outcome.kind != journal::TakeBackOutcome::Kind::Restored) {
    Refuse(sector + " NOT taken back: " + outcome.reason);
    return;
  }
  // The sector shown may be the one put back.
  view::ReadCurrentSector();
  view::DrawSector();
  view::ShowNotice(
      sector + " taken back" + (outcome.reason.empty() ? "" : " (" + outcome.reason + ")"), 2);
}

}  // namespace edit

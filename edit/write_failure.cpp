/*
 * Turns the cause of a failed write into a sentence and shows it in a single message style. The
 * cause is one of the fixed texts or comes from DiskWriteCause or a caller; ReportWriteFailure
 * puts the sector number before it and passes the whole to ShowFailure.
 */
#include "edit/write_failure.h"

#include "config/colour_scheme.h"
#include "platform/drives.h"
#include "view/feedback.h"
#include "view/number_text.h"

namespace edit {

const char* const PastEndOfFileCause = "Beyond the end of the file";
const char* const ReplacedCause = "The file was replaced or removed since it was opened";
const char* const UncheckedLongNameCause =
    "The name is too long to check that the file was not replaced";
const char* const UncheckedNameCause = "The file has no name to check that it was not replaced";
const char* const ReadCause = "Disk read error";

std::string DiskWriteCause(uint16_t errorWord) {
  // The low byte is the driver's error code.
  switch (errorWord & 0xFF) {
    // The constants are masked like the word itself, so the high byte of neither plays a part in
    // the match.
    case platform::diskerror::WriteProtected & 0xFF:
      return "Disk write-protected";
    case platform::diskerror::NotReady & 0xFF:
      return "Drive not ready";
    case platform::diskerror::SectorNotFound & 0xFF:
      return "Sector not found";
    default:
      return "Disk write error";
  }
}

void ShowFailure(const std::string& text) {
  using namespace config;
  view::ShowMessage(text, RoleAttr(RoleEvenMain), RoleAttr(RoleHeadingOdd), 3, 3);
}

void ReportWriteFailure(int64_t sector, const std::string& cause) {
  std::string number = view::NumberText64(sector);
  // "   42" becomes "42"; blanks alone would give npos and erase the whole text.
  number.erase(0, number.find_first_not_of(' '));
  ShowFailure("Sector " + number + " NOT written: " + cause + "!");
}

}  // namespace edit

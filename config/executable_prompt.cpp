#include "config/executable_prompt.h"

#include "config/customize_state.h"
#include "config/customize_texts.h"
#include "platform/dos_errors.h"
#include "platform/system.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/screen_name.h"

namespace config {
namespace {

constexpr int PromptRow = 5, PromptCol = 5;
constexpr uint8_t PromptAttr = 0x07;
// The field shows 22 cells of a name of up to 255 characters; it scrolls.
constexpr int FieldCol = 48, FieldWidth = 22, NameCapacity = 255;
constexpr uint8_t FieldDoneAttr = 0x0E;
constexpr int MessageRow = 7, MessageCol = 5, MessageCells = 70;  // columns 5-74
constexpr uint8_t MessageBlinkAttr = 0xF0, MessageAttr = 0x70, GoneAttr = 0x00;

// The name arrives from the file system or the keyboard; it is shown as
// plain cells, as given (a Linux name upper-cased names another file), cut
// to the row (only on the screen: the name stays whole). The cause is told:
// a file that is there but no copy of the program is not "not found".
void TellCannotOpen(const std::string& name, uint16_t code) {
  const char* before = code == platform::dos::InvalidFormat  ? NotACopyBefore
                       : code == platform::dos::AccessDenied ? AccessDeniedBefore
                                                             : CannotOpenBefore;
  std::string message = before + ui::ScreenNameAsIs(name) + CannotOpenAfter;
  if (static_cast<int>(message.size()) > MessageCells) message.resize(MessageCells);
  // The row is blanked first, so a shorter message keeps no tail of a
  // longer one.
  ui::FillArea(MessageRow, MessageCol, 1, MessageCells, GoneAttr, ' ');
  ui::WriteAt(MessageRow, MessageCol, MessageBlinkAttr, message);
  ui::TakeStopKey();  // type-ahead does not cut the message short
  // A key ends the whole message, and is taken: it is not typed into the
  // field that follows.
  bool dismissed = ui::PauseUntilKey(2);
  if (!dismissed) {
    ui::WriteAt(MessageRow, MessageCol, MessageAttr, message);
    dismissed = ui::PauseUntilKey(2);
  }
  if (dismissed) ui::TakeStopKey();
  ui::FillArea(MessageRow, MessageCol, 1, MessageCells, GoneAttr, ' ');
}

// False on Esc. The name in the field is kept when it ends another way.
bool AskName(std::string& name) {
  ui::WriteAt(PromptRow, PromptCol, PromptAttr, NamePrompt);
  ui::KeyCode key = 0;
  ui::InputFieldScrolled(PromptRow, FieldCol, FieldWidth, NameCapacity, FieldDoneAttr, name, key);
  return key != ui::KeyEsc;
}

}  // namespace

bool OpenExecutableOrAsk() {
  ExecutableName = platform::GetEnvironment("DEXLON").value_or("");
  if (ExecutableName.empty() && platform::DosMajorVersion() > 2)
    ExecutableName = platform::ProgramPath();
  // A name found by itself is tried once; from then on the user names the
  // file, and a name typed in vain is offered again to be put right.
  bool typed = ExecutableName.empty();
  std::string field = ProposedExecutableName;
  for (;;) {
    if (typed) {
      if (!AskName(field)) return false;
      ExecutableName = field;
    }
    uint16_t code = OpenExecutable();
    if (code == 0) break;
    TellCannotOpen(ExecutableName, code);
    typed = true;
  }
  ui::FillArea(PromptRow, PromptCol, 3, 71, 0x00, ' ');
  return true;
}

}  // namespace config

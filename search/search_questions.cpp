/*
 * Asks the yes/no questions of the text search and shows the error for a replacement of the wrong
 * length. Both questions take the same path: OpenQuestion draws the window, the text ends in
 * YesNo, and AskLetter waits at a fixed spot for the answer, which goes straight into the search
 * state. The error window sets nothing and closes itself.
 */
#include "search/search_questions.h"

#include <string>

#include "config/colour_scheme.h"
#include "platform/clock.h"
#include "search/search_state.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace search {
namespace {

uint8_t Attr(int role) {
  return config::RoleAttr(role);
}

// "(Y/N):" with both letters in the heading colour.
std::string YesNo() {
  using namespace config;
  // RoleEvenMain after each letter goes back to the text colour, or the slash and the colon would
  // take the heading's.
  return "(" + RoleEscape(RoleHeadingOdd) + "Y" + RoleEscape(RoleEvenMain) + "/" +
         RoleEscape(RoleHeadingOdd) + "N" + RoleEscape(RoleEvenMain) + "):";
}

// Reads keys (the keyboard only) until Y or N in either case; every other
// key is ignored. The letter is echoed in upper case at (row, col).
bool AskLetter(int row, int col) {
  ui::SetCursorShape(1);
  ui::SetCursor(row, col);
  ui::KeyCode key = 0;
  do {
    key = ui::ReadKeyCode();
  } while (key != 'Y' && key != 'y' && key != 'N' && key != 'n');
  // The loop lets only the four letters through, so anything but Y here is N.
  const bool yes = key == 'Y' || key == 'y';
  ui::WriteAt(row, col, Attr(config::RoleHeadingOdd), yes ? "Y" : "N");
  ui::SetCursorShape(0);
  return yes;
}

void OpenQuestion(int row, int col, const char* title) {
  ui::OpenWindow(row, col, 4, 38, Attr(config::RoleEvenMain), 3, title,
                 Attr(config::RoleHeadingOdd), true, true);
}

}  // namespace

void AskIgnoreCase() {
  OpenQuestion(13, 25, "Set Case Sensitivity");
  // Marks aside, the text takes 31 columns from 27 and ends at 57, so the answer in 59 leaves one
  // blank.
  ui::WriteMarked(15, 27, Attr(config::RoleEvenMain), "Ignore UPPER/lower case? " + YesNo());
  IgnoreCase = AskLetter(15, 59);
}

void AskGlobal() {
  using namespace config;
  OpenQuestion(15, 21, "Search/Replace");
  ui::WriteMarked(17, 23, Attr(RoleEvenMain),
                  "Perform " + RoleEscape(RoleHeadingOdd) + "Global" + RoleEscape(RoleEvenMain) +
                      " Replacement? " + YesNo());
  // The answer counts only together with ReplaceWanted, as GlobalReplacement tests both.
  GlobalReplace = AskLetter(17, 57);
}

void ShowReplaceLengthError() {
  using namespace config;
  ui::OpenWindow(14, 40, 4, 27, Attr(RoleEvenMain), 3, "Replace Text Error", Attr(RoleHeadingOdd),
                 true, true);
  ui::WriteMarked(15, 42, Attr(RoleEvenMain),
                  "The length of the " + RoleEscape(RoleHeadingOdd) + "find");
  ui::WriteMarked(16, 42, Attr(RoleEvenMain),
                  "string and the " + RoleEscape(RoleHeadingOdd) + "replace");
  ui::WriteMarked(17, 42, Attr(RoleEvenMain), "string must be the same!");
  for (int i = 0; i < 3; ++i) Chirp();
  // Blinking, on the window's bottom frame line.
  ui::WriteAt(18, 46, static_cast<uint8_t>((Attr(RoleHeadingOdd) + 128) % 256), " Press any key ");
  ui::ReadKeyCode();
  ui::CloseWindow();
}

void Chirp() {
  platform::Sound(1500, 100);
}

}  // namespace search

// `dexlon --show-keys`: a diagnostic screen for a terminal that sends or
// shows something unusual. It logs every key and click as the program gets
// it (the BIOS scan code and character, the KeyCode, the key's name; for a
// click the cell, the buttons and the hot zone's KeyCode) and shows the 256
// glyphs of code page 437 and the 16 colours on their backgrounds. Esc
// pressed twice in a row ends it with exit code 0. With a log (a new file),
// every line of the log also goes there, so a user can send it and a test
// can read it.
#pragma once

#include <string>

namespace app {

[[noreturn]] void RunShowKeys(const std::string& logPath = "");

}  // namespace app

// The one table from KeyCode to command: a key's command is found in one
// step, and every command of every subsystem is bound here.
#pragma once

#include "ui/screen.h"

namespace app {

using Command = void (*)();

struct CommandBinding {
  ui::KeyCode key;
  const char* keyName;
  Command command;
};

// The command bound to a KeyCode, or nullptr (every negative value, and
// keys without a command).
Command FindCommand(ui::KeyCode key);

// The whole table, for tests and the help.
const CommandBinding* CommandTableBegin();
const CommandBinding* CommandTableEnd();

}  // namespace app

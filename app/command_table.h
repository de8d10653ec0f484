// The one table from KeyCode to command: a key's command is found in one
// step, and every command of every subsystem is bound here.
#pragma once

#include "ui/screen.h"

namespace app {

using Command = void (*)();

// What the command loop does around a command, besides running it.
enum CommandProperty : unsigned {
  NoProperty = 0,
  // The command leaves the sector shown, or may (a move, a seek, a search):
  // a match shown on screen is taken away first.
  LeavesSector = 1u << 0,
};

struct CommandBinding {
  ui::KeyCode key;
  const char* keyName;
  Command command;
  unsigned properties = NoProperty;  // CommandProperty bits
};

// The row of a KeyCode, or nullptr (every negative value, and keys without
// a command).
const CommandBinding* FindBinding(ui::KeyCode key);

// The command bound to a KeyCode, or nullptr as above.
Command FindCommand(ui::KeyCode key);

// The whole table, for tests and the help.
const CommandBinding* CommandTableBegin();
const CommandBinding* CommandTableEnd();

}  // namespace app

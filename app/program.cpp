// Placeholder until the editor's start-up lands; it replaces this file.
#include "app/program.h"

#include "platform/system.h"

int RunEditor(const std::vector<std::string>& /*args*/) {
  platform::WriteConsoleLine("Dexlon 7.0: the editor is not built yet.");
  return 0;
}

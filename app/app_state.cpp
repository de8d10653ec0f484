#include "app/app_state.h"

namespace app {

std::string CommandArg1;
std::string CommandArg2;
int CommandArgCount = 0;
std::string CommandTargetAsTyped;
std::string StartDirectory;
uint8_t SavedColourSelect = 0;
uint16_t SavedCursorLines = 0;
uint8_t SavedTextAttr = 0;
bool QuitRequested = false;
bool FromCommandLine = false;
bool TargetNamed = false;

void ResetAppState() {
  CommandArg1.clear();
  CommandArg2.clear();
  CommandArgCount = 0;
  CommandTargetAsTyped.clear();
  StartDirectory.clear();
  SavedColourSelect = 0;
  SavedCursorLines = 0;
  SavedTextAttr = 0;
  QuitRequested = false;
  FromCommandLine = false;
  TargetNamed = false;
}

}  // namespace app

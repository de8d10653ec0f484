// The toolkit's start-up step and its reset for tests.
#include "platform/system.h"
#include "platform/video.h"
#include "ui/line_editor.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {

void InitToolkit() {
  MouseInit(31);  // pointer moved, left and right pressed and released
  MouseEnabled = MousePresent;
  GetCursorLines(StartCursorLines);
  EmptyWindowStack();
  uint8_t mode = platform::Video.mode;
  MonoDisplay = mode == platform::MonoVideoMode;
  VideoMode = mode;
  DosMajorVersion = platform::DosMajorVersion();
  SetCursorLines(StartCursorLines);
  ClearHotZones();
  WaitRelease = true;
}

void ResetToolkit() {
  TextScreen = {};
  EmptyWindowStack();
  ResetMouseState();
  ResetLineEditor();
}

}  // namespace ui

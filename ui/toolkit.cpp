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
  VideoMode = platform::ColourVideoMode;
  MonoDisplay = false;
  StartCursorLines = 0x0607;
  DosMajorVersion = 0;
  CurrentAttr = 0x07;
  TextWindow = Rect{1, 1, platform::ScreenCols, platform::ScreenRows};
  EmptyWindowStack();
  ResetMouseState();
  ResetLineEditor();
}

}  // namespace ui

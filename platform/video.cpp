/*
 * Holds the one shared screen state; a reset replaces it whole, then fills in what depends on
 * mode.
 */
#include "platform/video.h"

namespace platform {

VideoHardware Video;

void ResetVideo(uint8_t mode) {
  Video = VideoHardware{};
  Video.mode = mode;
  for (int i = 0; i < ScreenBytes; i += 2) {
    Video.memory[i] = ' ';
    Video.memory[i + 1] = 0x07;
  }
  Video.cursorLines = mode == MonoVideoMode ? 0x0C0D : 0x0607;
}

}  // namespace platform

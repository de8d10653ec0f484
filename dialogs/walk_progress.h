// What a long walk through the target shows while it reads (the next
// sector with data, the next difference, the map of differences): after a
// moment a window with what it looks for and the speed of its reads, the
// status row counting the sectors, and any key stopping it. A walk that
// ends at once (holes passed in microseconds) shows nothing and reads no
// key, so keys typed ahead stay commands.
#pragma once

#include <cstdint>
#include <string>

namespace dialogs {

struct WalkProgress {
  std::string lookingFor;  // "Looking for " + this
  int64_t origin = 0;
  uint32_t startMs = 0;
  uint32_t lastStatusMs = 0;
  bool windowOpen = false;
};

WalkProgress StartWalkProgress(const std::string& lookingFor, int64_t origin);

// Between runs: shows what is due; false when a key stops the walk (the
// key is taken: it does nothing else). Moves CurrentSector to `reached`
// for the status row.
bool ShowWalkProgress(WalkProgress& progress, int64_t reached);

// Closes the window if it opened.
void EndWalkProgress(WalkProgress& progress);

// A sector number as the screen shows numbers (the radix of HexValues).
std::string SectorNumberText(int64_t sector);

// "1 sector", "5 sectors".
std::string SectorCountText(int64_t count);

// The short note that passes at a key, and the message of a walk's end.
void WalkNote(const std::string& text);
void WalkMessage(const std::string& text);

}  // namespace dialogs

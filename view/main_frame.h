// The frame of the main screen: border and title, the status row's fixed
// parts (the target's name, "Mode:", the recovery indicator), the ruler.
#pragma once

#include <string>

namespace view {

// The target's name as row 2 shows it: TargetName when it has at most 20
// characters, else the part after its last '/'; a part still too long keeps
// its end behind "...", so the name stays left of the sector text.
std::string DisplayName(const std::string& targetName);

void DrawMainFrame();

// "[S]" at the top right while a recovery file is open, else blanks.
void DrawRecoveryIndicator();

// Blanks columns 65 to 75 of row 2 (edit mode writes its mode text there).
void ClearModeArea();

}  // namespace view

// The frame of the main screen: border and title, the status row's fixed
// parts (the target's name, "Mode:", the recovery indicator), the ruler.
#pragma once

#include <string>

namespace view {

// The target's name as row 2 shows it: TargetName when it has at most 20
// characters, else the part after its last '/'; a part still too long keeps
// its end behind "...", so the name stays left of the sector text.
std::string DisplayName(const std::string& targetName);

// The name cut to `width` characters when longer: "..." and its end.
std::string NameInWidth(const std::string& displayName, int width);

// The name field of row 2: DisplayName from column 5, cut so that one blank
// stays between it and the sector text wherever that begins.
void DrawTargetName();

void DrawMainFrame();

// The recovery unit says whether a recovery file is open; the frame shows
// it from then on (nothing is drawn by the call itself).
void SetRecoveryIndicator(bool shown);

// "[S]" at the top right while the indicator is set, else blanks.
void DrawRecoveryIndicator();

// Blanks columns 65 to 75 of row 2 (edit mode writes its mode text there).
void ClearModeArea();

}  // namespace view

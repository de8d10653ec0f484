// The small feedback every command uses: tones and a passing message box.
#pragma once

#include <cstdint>
#include <string>

namespace view {

// count tones of 975 Hz for 190 ms, back to back; nothing for count <= 0.
void Beep(int count);

// One tone of 1000 Hz for 10 ms: a command that cannot go further.
void Click();

// A centred one-line message window that closes after `seconds` or at a key
// (which it swallows); seconds <= 0 closes it at once. Beeps first. A text
// wider than the screen's 72 columns goes on two lines.
void ShowMessage(const std::string& text, uint8_t boxAttr, uint8_t textAttr, int seconds,
                 int beeps);

// The same box without a tone for a report of what was done: it closes
// after `seconds` or at once at a key, which stays for whoever reads next.
// A long text goes on two lines, as a message's does.
void ShowNotice(const std::string& text, int seconds);

}  // namespace view

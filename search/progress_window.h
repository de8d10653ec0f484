// The "Searching for" window that stands while a scan finds nothing.
#pragma once

namespace search {

// Opens it over the dump, showing PatternText.
void OpenProgressWindow();

// Closes it if it is still open.
void CloseProgressWindow();

}  // namespace search

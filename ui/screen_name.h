// Names from the file system as the screen shows them. Linux names are
// UTF-8 of any length; the screen holds code page 437 glyphs.
#pragma once

#include <string>

namespace ui {

// The name's characters as code page 437 glyphs, ASCII letters upper-cased;
// a character without a glyph there (or a byte that is not UTF-8, or a
// control character) shows as '?'. One cell per character.
std::string ScreenName(const std::string& name);

// The same, in the case the name has: where a name the user typed is shown
// back, or where upper-casing would make two names look alike.
std::string ScreenNameAsIs(const std::string& name);

}  // namespace ui

// Names from the file system as the screen shows them. Linux names are
// UTF-8 of any length; the screen holds code page 437 glyphs.
#pragma once

#include <string>

namespace ui {

// The name's characters as code page 437 glyphs, ASCII letters upper-cased;
// a character without a glyph there (or a byte that is not UTF-8, or a
// control character) shows as '?'. One cell per character.
std::string ScreenName(const std::string& name);

}  // namespace ui

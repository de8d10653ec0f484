// Small text files that the program reads whole and replaces whole (a
// rescue mapfile): read only from a regular file, never blocking, within a
// bound; replaced by a new file written and flushed beside the old one and
// renamed over it, so the old one stays whole until the new one is.
#pragma once

#include <cstddef>
#include <string>

#include "platform/in_place_write.h"

namespace platform {

enum class TextRead { Read, Missing, NotAFile, TooLarge, Failed };

// The whole file, when it is a regular file of at most `limit` bytes.
TextRead ReadTextFile(const std::string& path, size_t limit, std::string& text);

// Writes `text` as the file `path` (a new one, or in place of the old one,
// keeping its permissions).
WriteFault ReplaceTextFile(const std::string& path, const std::string& text);

}  // namespace platform

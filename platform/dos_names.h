// How a DOS name reaches a Linux file: exact first, else each component
// matched case-insensitively (the program upper-cases names it shows and
// hands back). Internal to platform/.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct ResolvedName {
  std::string path;  // the name to hand to the OS
  // 0: every component was found (or an OS error other than "missing" will
  // tell the caller what is wrong); 2: only the last component is missing,
  // and `path` is the name a new file gets; 3: a directory is missing.
  uint16_t code = 0;
};

ResolvedName ResolveName(const std::string& name);

// ASCII case folding, the one DOS applies to names.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace platform

// What `dexlon --help` and `dexlon --version` print.
#pragma once

#include <string>

namespace app {

const std::string& UsageText();
const std::string& VersionText();

}  // namespace app

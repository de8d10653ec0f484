// Whole screens compared as text against expected screens kept beside the
// tests (tests/<folder>/screens/<name>.txt: 25 lines of 80 glyphs in UTF-8).
// Run the tests with GENERATE=1 to write the expected screens from what the
// program shows, then review them in the commit's diff. A failure prints a
// unified diff of expected and shown screen.
#pragma once

#include <string>

namespace testing_support {

// relativePath is under tests/, e.g. "view/screens/file_1000_sector_1.txt".
void ExpectScreen(const std::string& relativePath);

// The same for any text the test puts together (rows of several screens).
void ExpectText(const std::string& relativePath, const std::string& shown);

}  // namespace testing_support

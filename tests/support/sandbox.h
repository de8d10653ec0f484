// Keeps a process's writes inside chosen directories: random sessions, whose
// file selector walks the whole file system and whose keys are whatever the
// dice say (the tests often run as root), and tests that need a target no
// process may write, root included. Linux's Landlock confines the process
// that calls it and its children, for good; reading stays free.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Allows creating, changing and removing files only beneath the given
// directories, and writing only to the given existing files besides. False
// when the kernel offers no Landlock: nothing was confined then.
// Whether ConfineWrites can hold on this kernel (nothing is confined).
bool SandboxAvailable();

bool ConfineWrites(const std::vector<std::string>& writableDirectories,
                   const std::vector<std::string>& writableFiles);

}  // namespace testing_support

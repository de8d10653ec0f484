// Keeps a random session's writes inside its own directory. The file
// selector walks the whole file system and a session types whatever the
// dice say, so without this a long run could reach any file the tests may
// write (the tests often run as root). Linux's Landlock confines the process
// that calls it and its children, for good; reading stays free.
#pragma once

#include <string>
#include <vector>

namespace chaos {

// Allows creating, changing and removing files only beneath the given
// directories, and writing only to the given existing files besides. False
// when the kernel offers no Landlock: nothing was confined then.
// Whether ConfineWrites can hold on this kernel (nothing is confined).
bool SandboxAvailable();

bool ConfineWrites(const std::vector<std::string>& writableDirectories,
                   const std::vector<std::string>& writableFiles);

}  // namespace chaos

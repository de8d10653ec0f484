// The disk as a Sleuth Kit image: its reads go to the layout's own
// read-only descriptor, so the library never opens a file by name (a name
// ending in .E01 or .001 would make it read another format, or other files).
#pragma once

#include <tsk/libtsk.h>

#include <string>

#include "disklayout/disk_reader.h"

namespace disklayout {

// nullptr when the library refuses; closed with tsk_img_close.
TSK_IMG_INFO* OpenReaderImage(const DiskReader& reader);

// The library's last error, as plain text (it may quote the disk's bytes).
std::string LibraryError();

}  // namespace disklayout

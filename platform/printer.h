// The printer LPT1 in raw mode. The setting DEXLON_PRINTER names where the
// bytes go: a path (a device or a file, appended to, bytes unchanged) or
// "|command" (run by /bin/sh, fed on its standard input). Unset: the file
// dexlon.prn in the directory where the program started. Each print job
// opens the channel and closes it at its end. A broken pipe or a full disk
// is a failed write, never a crash.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Records the directory where the program started (for dexlon.prn).
void PrinterSetStartDirectory(const std::string& directory);

uint16_t PrinterOpen();
// Writes the bytes; a DOS code, 101 when the device refused them.
uint16_t PrinterWrite(const void* bytes, uint32_t count);
uint16_t PrinterClose();
bool PrinterIsOpen();

// Ends an open job and forgets the start directory (tests).
void ResetPrinter();

}  // namespace platform

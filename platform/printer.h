// The printer LPT1 in raw mode. The setting DEXLON_PRINTER names where the
// bytes go: a path (a device or a file, appended to, bytes unchanged) or
// "|command" (run by /bin/sh, fed on its standard input). Unset: the file
// dexlon.prn in the directory where the program started. Each print job
// opens the channel and closes it at its end. A broken pipe, a full disk or
// a file-size limit is a failed write, never a crash.
//
// A printer that takes nothing never holds the program: a channel that
// accepts no byte for about 10 seconds is not ready (21), and so is a
// command that has not ended about 10 seconds after its job was closed; it
// is left running, not killed, and collected later. The screen is shown
// before each such wait, so what it says stays in view. A command's job
// succeeds only when the command took every byte and ended with status 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Records the directory where the program started (for dexlon.prn).
void PrinterSetStartDirectory(const std::string& directory);

uint16_t PrinterOpen();
// Writes the bytes; a DOS code: 101 when the device refused them, 21 when it
// took nothing for the whole wait (the job's further writes then fail at
// once).
uint16_t PrinterWrite(const void* bytes, uint32_t count);
// Ends the job; for a command, waits for its end (bounded) and tells
// whether the job was printed: 101 when the command left bytes unread or
// ended with another status, 21 when it is still running.
uint16_t PrinterClose();
bool PrinterIsOpen();

// Why the last PrinterOpen refused the printer's file (a block device, the
// target, this run's journal, the recovery file), or empty.
std::string PrinterRefusal();

// How long a channel may take no byte, and a command may take to end,
// before the printer counts as not ready; nullopt: the usual 10 seconds
// (tests).
void SetPrinterPatienceForTests(std::optional<int> milliseconds);

// Ends an open job and forgets the start directory and the patience (tests).
void ResetPrinter();

}  // namespace platform

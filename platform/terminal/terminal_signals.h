// The signals a full-screen program answers for its terminal. A fatal
// signal gives the terminal back before the process dies of it; a stop
// (SIGTSTP) gives it back before the process stops; a continue (SIGCONT,
// after SIGTSTP or an uncatchable SIGSTOP) asks the read loop to take the
// screen again and draw all of it.
//
// The handlers do only what is safe inside a handler: they write bytes
// prepared when the screen was taken, set the terminal modes saved then,
// and wake the read loop through a pipe. Nothing of ncurses runs there.
#pragma once

#include <termios.h>

#include <string>

namespace platform {

// Takes the signals (one ignored by whoever started the program stays
// ignored) and makes the wake pipe. Also makes a broken pipe or a write
// past the file-size limit a failed write.
void TakeTerminalSignals();
void GiveBackTerminalSignals();

// While the screen is taken: the bytes that leave full-screen mode and the
// terminal's modes from before, both written to fd by the handlers.
void ArmTerminalRestore(int fd, const std::string& bytes, const termios& modes);
void DisarmTerminalRestore();

// Readable when a signal wants the read loop's attention.
int SignalWakeFd();

// True once after the process was continued; empties the wake pipe.
bool TakeContinued();

// The restore bytes hold at most this many; longer ones are cut.
constexpr size_t MaxRestoreBytes = 512;

}  // namespace platform

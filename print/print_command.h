// Ctrl-P: printing the current sector or the whole target, two sectors to
// a page, and the box that says the printer failed.
#pragma once

namespace print {

// Asks "current sector or whole file", prints, and reports a failure. The
// printer job is opened only after C or F and ends with the command; after
// the whole target the sector shown before is read and shown again.
void PrintCommand();

// The "Problem!" box, until a key.
void ShowPrinterError();

}  // namespace print

// Shift-F1, the "Bad Sectors" window: how many sectors are known to be
// unreadable and their ranges (scrolled by Up, Down, PgUp, PgDn, Home,
// End); N goes to the next bad sector after the current one, R reads the
// current sector again (out of the set when it reads), S saves the set as a
// rescue mapfile, L loads one, C forgets the set; Esc closes.
#pragma once

namespace dialogs {

void BadSectorsWindow();

void ResetBadSectorsWindow();

}  // namespace dialogs

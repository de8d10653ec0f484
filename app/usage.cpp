/*
 * Holds the help and version texts as function-local strings and hands out references to them.
 */
#include "app/usage.h"

namespace app {

// The caller gets a reference to the one shared string, so asking again costs no copy; a caller
// that wants to alter the text has to copy it first.
const std::string& UsageText() {
  // Built on the first call and kept until the program ends, which is what keeps the returned
  // reference valid. The compiler joins the adjacent literals into one string, so each line must
  // carry its own \n: without it the next line would continue on the same row. Columns are aligned
  // with spaces inside the literals, and continuation lines repeat the indent. The limits and
  // defaults quoted here, such as 0 to 100 retries, are plain text tied to no constant; a change
  // to the behaviour has to be repeated here by hand.
  static const std::string text =
      "Usage: dexlon [TARGET] [/B] [/R]\n"
      "       dexlon /I\n"
      "       dexlon --undo [--dry-run] [JOURNAL]\n"
      "       dexlon --show-keys [LOG] | --help | --version\n"
      "\n"
      "A full-screen sector editor: shows a file, a block device or a disk image\n"
      "one 512-byte sector at a time, in hex and as characters, on an 80 x 25 screen.\n"
      "\n"
      "  TARGET       a file or a block device, or a drive letter A: to Z:\n"
      "               (without one, the editor asks for it)\n"
      "  /B           monochrome colours\n"
      "  /R, --read-only\n"
      "               open the target for reading only: read-only files and devices\n"
      "               open too, and nothing is ever written to them\n"
      "  /I           only the customization screen\n"
      "  --undo       take back the writes of a journal (the newest without a name),\n"
      "               newest first, each only where the target still holds what was\n"
      "               written; exit 0 when every one was restored\n"
      "  --dry-run    with --undo: only say what would be restored\n"
      "  --show-keys  what the terminal sends, key by key, and how glyphs and colours look\n"
      "               (with LOG, a new file: each key and click also written to it)\n"
      "\n"
      "Settings (environment variables):\n"
      "  DEXLON             the executable that the customization screen rewrites\n"
      "  DEXLON_DRIVE_A .. DEXLON_DRIVE_Z\n"
      "                     the device or disk image a drive letter stands for\n"
      "  DEXLON_PRINTER     where printing goes: a path, or |command fed on its input\n"
      "                     (unset: the file dexlon.prn where the editor started)\n"
      "  DEXLON_JOURNAL     where the journal of every write goes (a directory), or off\n"
      "                     (unset: $XDG_STATE_HOME/dexlon, else ~/.local/state/dexlon)\n"
      "  DEXLON_RETRIES     further reads of an unreadable sector before it counts as\n"
      "                     bad (0 to 100; unset: 1)\n"
      "  DEXLON_MAPFILE     a ddrescue mapfile of the bad sectors of the first target:\n"
      "                     loaded at start, written back when the set changes\n"
      "  DEXLON_SECTOR_SIZE the disk's own sector size for its partitions and file\n"
      "                     systems (512, 1024, 2048 or 4096; unset: 512)\n"
      "  DEXLON_MOUSE=0     leave the mouse to the terminal (=1: use it under GNU screen too)\n"
      "  DEXLON_UTF8=1      draw glyphs as UTF-8 whatever the locale (=0: never)\n"
      "  NO_COLOR           draw as a monochrome display does\n"
      "  ESCDELAY           how long (ms, 0-10000) to wait for the rest of a key's\n"
      "                     escape sequence after Esc (unset: 150)\n"
      "\n"
      "Keys beyond the key bar (F10 lists them all):\n"
      "  Shift-F3           the value inspector: the bytes at the marked byte (or the\n"
      "                     edit cursor) as numbers, dates, a GUID and text\n"
      "  Shift-F10          what is this sector: its partition, file system, structure\n"
      "                     and file, and the places to go from there\n"
      "  Ctrl-F             search for a text in UTF-8, UTF-16LE and UTF-16BE at once,\n"
      "                     across sector boundaries too\n"
      "  Ctrl-U             take back this run's newest write (asked first, as --undo\n"
      "                     checks it), again for the one before\n"
      "  Ctrl-PgDn, Ctrl-PgUp  the next, the previous sector with data (not all zeros);\n"
      "                     the holes of a sparse file are passed without reading them\n"
      "  Shift-F6           find the next or previous sector not all one byte\n"
      "  Shift-F5           compare with another file or disk (read-only); again: close\n"
      "                     it, or save the differing sectors as a map or as ranges\n"
      "  Ctrl-N, Ctrl-B     the next, the previous sector that differs from the other\n"
      "  Ctrl-W             show the other side of the comparison at the same sector\n"
      "\n"
      "Ctrl-\\ stands for Ctrl-Break.\n";
  // The order in the first usage line matters to start-up. Once the read-only switch is taken out,
  // the first parameter left is the one opened as the target, and /B is looked for in the first
  // two only: `FILE /R /B` still starts in monochrome, while in `FILE X /B` the /B comes third and
  // is ignored.
  return text;
}

const std::string& VersionText() {
  // The line end belongs to the text, as in UsageText, so both can be printed as they are.
  static const std::string text = "Dexlon 7.0\n";
  return text;
}

}  // namespace app

#!/usr/bin/env bash
# Ctrl-PgDn and Ctrl-PgUp in the form a terminal's terminfo entry names
# (kNXT5, kPRV5) where it is not xterm's: rxvt sends ESC [ 6 ^ and
# ESC [ 5 ^. The bytes are typed into a pane whose TERM says rxvt.
source "$(dirname "$0")/lib.sh" "$1"
term=rxvt-unicode-256color
if ! infocmp -x "$term" 2>/dev/null | grep -q 'kNXT5='; then
  echo "skipped: no terminfo entry for $term with kNXT5"
  exit 0
fi
start_shell "$term"
start_show_keys
tm send-keys -t main -H 1b 5b 36 5e
expect_event "scan 76h  char 00h  KeyCode 374  C-PgDn"
tm send-keys -t main -H 1b 5b 35 5e
expect_event "scan 84h  char 00h  KeyCode 388  C-PgUp"
end_show_keys
echo "Ctrl-PgDn and Ctrl-PgUp from terminfo: ok"

#!/usr/bin/env bash
# A monochrome display, under NO_COLOR and on a terminal without colours
# (vt100), looks as /B does: the dump alternates bright and normal bytes, so
# a row of hex digits still shows where each byte ends, and changed bytes,
# the edit cursor (reverse) and found bytes (bright, blinking) stand out, read back from tmux
# with the cells' attributes: read mode, edit mode with a changed byte, and
# a found match.
source "$(dirname "$0")/lib.sh" "$1"
here=$(dirname "$0")

# looks ROW COL...: each cell's rendition as one word, "-" for plain, else
# the letters of bold, underline, blink and reverse (b, u, k, r).
looks() {
  local row=$1 cells=()
  shift
  for col in "$@"; do cells+=("$row,$col"); done
  tm capture-pane -peN -t main | perl "$here/cells.pl" "${cells[@]}" |
    awk '{w = ""; if (/ bold/) w = w "b"; if (/ underline/) w = w "u"; if (/ blink/) w = w "k";
          if (/ reverse/) w = w "r"; if (w == "") w = "-"; printf "%s%s", sep, w; sep = " "}
         END {print ""}'
}
# The hex cells of bytes 0-5 of the first row and their characters.
hex_cells() { looks 3 $(seq 7 18); }
char_cells() { looks 3 $(seq 56 61); }

# expect_looks WHAT ACTUAL-COMMAND EXPECTED: until the cells look so (the
# screen may still be drawing), or fail.
expect_looks() {
  local got
  for ((try = 0; try < 40; try++)); do
    got=$($2)
    [ "$got" = "$3" ] && return 0
    sleep 0.05
  done
  fail "$1: '$got', expected '$3'"
}

# Sector 0: dots, with XY at offsets 4 and 5 for the search to find.
{
  printf '....XY'
  head -c 506 /dev/zero | tr '\0' '.'
} >"$WORK/mono.bin"

for case in "tmux-256color NO_COLOR=1" "vt100"; do
  read -r term setting <<<"$case"
  start_shell "$term" 80 25 $setting
  run_in_shell "$DEXLON mono.bin; echo restored-\$?"
  wait_for "Sector:" || fail "$case: mono.bin did not open"
  expect_looks "$case, read mode, hex" hex_cells "b b - - b b - - b b - -"
  expect_looks "$case, read mode, characters" char_cells "b - b - b -"

  # Edit mode: byte 0 changed to 42h, the cursor on byte 1.
  tm send-keys -t main F3
  wait_for "Mode: Edit" || fail "$case: F3 did not edit"
  tm send-keys -t main 4 2
  expect_looks "$case, edit mode, hex" hex_cells "r r r r b b - - b b - -"
  expect_looks "$case, edit mode, characters" char_cells "r r b - b -"
  tm send-keys -t main Escape
  wait_for "Mode: Read" || fail "$case: Esc did not leave edit mode"

  # F6 finds XY at offsets 4 and 5.
  tm send-keys -t main F6
  wait_for "Find Hex Sequence" || fail "$case: no F6 dialog"
  tm send-keys -t main -l "58 59"
  tm send-keys -t main Enter Enter
  expect_looks "$case, found, hex" hex_cells "b b - - b b - - bk bk bk bk"
  expect_looks "$case, found, characters" char_cells "b - b - bk bk"
  quit_by_question
  expect_shell_back
  end_session
done
echo "monochrome: ok"

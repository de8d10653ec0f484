# The keys every terminal family must deliver with the PC's codes, sent by
# tmux as a user's keyboard would send them. Sourced by test_keys_*.sh after
# lib.sh, with the pane's TERM given.
check_keys() {
  start_shell "$1"
  start_show_keys

  local fn scan
  for fn in 1 2 3 4 5 6 7 8 9 10; do
    scan=$((0x3A + fn))
    press "F$fn" "$(printf 'scan %02Xh  char 00h  KeyCode %d  F%d' $scan $((256 + scan)) $fn)"
    press "S-F$fn" "KeyCode $((339 + fn))  S-F$fn"
    press "C-F$fn" "KeyCode $((349 + fn))  C-F$fn"
    press "M-F$fn" "KeyCode $((359 + fn))  A-F$fn"
  done

  press Home "scan 47h  char 00h  KeyCode 327  Home"
  press End "KeyCode 335  End"
  press PPage "KeyCode 329  PgUp"
  press NPage "KeyCode 337  PgDn"
  press Up "KeyCode 328  Up"
  press Down "KeyCode 336  Down"
  press Left "KeyCode 331  Left"
  press Right "KeyCode 333  Right"
  press IC "KeyCode 338  Ins"
  press DC "KeyCode 339  Del"
  press C-NPage "scan 76h  char 00h  KeyCode 374  C-PgDn"
  press C-PPage "scan 84h  char 00h  KeyCode 388  C-PgUp"
  press Tab "scan 0Fh  char 09h  KeyCode 9  Tab"
  press BTab "scan 0Fh  char 00h  KeyCode 271  S-Tab"
  press Enter "scan 1Ch  char 0Dh  KeyCode 13  Enter"
  press BSpace "scan 0Eh  char 08h  KeyCode 8  BS"
  press Escape "scan 01h  char 1Bh  KeyCode 27  Esc"

  local letter code
  for letter in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
    code=$(($(printf '%d' "'$letter") - 96))
    press "C-$letter" "char $(printf '%02X' $code)h  KeyCode $code"
  done
  press C-c "scan 2Eh  char 03h  KeyCode 3  C-C"
  press C-s "scan 1Fh  char 13h  KeyCode 19  C-S"
  press C-q "scan 10h  char 11h  KeyCode 17  C-Q"
  press C-z "scan 2Ch  char 1Ah  KeyCode 26  C-Z"

  press M-a "scan 1Eh  char 00h  KeyCode 286  A-A"
  press M-x "scan 2Dh  char 00h  KeyCode 301  A-X"
  press 'C-\' "scan 00h  char 00h  KeyCode 0  Break"

  press a "scan 1Eh  char 61h  KeyCode 97  'a'"
  tm send-keys -t main -l "é"
  expect_event "scan 00h  char 82h  KeyCode 130"
  tm send-keys -t main -l "░"
  expect_event "char B0h  KeyCode 176"
  # A character without a glyph gives the key that stands for it (a field
  # refuses it with a click), then the Z.
  tm send-keys -t main -l "€Z"
  expect_event "scan FFh  char 00h  KeyCode 511  NoGlyph"
  expect_event "char 5Ah  KeyCode 90  'Z'"

  # A paste brings far more than the BIOS queue's 15 keys at once: none is
  # lost, and they come in order.
  local text="The quick brown fox jumps over the lazy dog 0123456789"
  tm send-keys -t main -l "$text"
  EVENTS=$((EVENTS + ${#text} - 2))
  expect_event "KeyCode 56  '8'"
  expect_event "KeyCode 57  '9'"

  end_show_keys
  run_in_shell 'echo restored-$?'
  wait_for "restored-0" || fail "no exit code 0 in the shell after Esc Esc"
}

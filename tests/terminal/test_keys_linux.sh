#!/usr/bin/env bash
# Under TERM=linux the keys arrive as the Linux console sends them: F1-F5 as
# ESC [ [ A..E, Shift-F1..F10 as its F11..F20, Alt as an Esc prefix.
source "$(dirname "$0")/lib.sh" "$1"

send_raw() {
  tm send-keys -t main -l "$1"
  expect_event "$2"
}

start_shell linux
start_show_keys
send_raw $'\e[[A' "KeyCode 315  F1"
send_raw $'\e[[E' "KeyCode 319  F5"
send_raw $'\e[17~' "KeyCode 320  F6"
send_raw $'\e[21~' "KeyCode 324  F10"
send_raw $'\e[23~' "KeyCode 340  S-F1"
send_raw $'\e[34~' "KeyCode 349  S-F10"
send_raw $'\e[1~' "KeyCode 327  Home"
send_raw $'\e[4~' "KeyCode 335  End"
send_raw $'\e[2~' "KeyCode 338  Ins"
send_raw $'\e[3~' "KeyCode 339  Del"
send_raw $'\e[5~' "KeyCode 329  PgUp"
send_raw $'\e[6~' "KeyCode 337  PgDn"
send_raw $'\e[A' "KeyCode 328  Up"
send_raw $'\e[D' "KeyCode 331  Left"
send_raw $'\ea' "scan 1Eh  char 00h  KeyCode 286"
send_raw $'\x7f' "KeyCode 8  BS"
send_raw $'\x1c' "KeyCode 0  Break"
send_raw $'\x13' "KeyCode 19"
send_raw "é" "char 82h  KeyCode 130"
end_show_keys
echo "keys under linux: ok"

#!/usr/bin/env bash
# Real terminal emulators under a virtual X server, keys and clicks sent as
# X events by xdotool, the way a user's keyboard and mouse send them:
# xterm, rxvt-unicode, st, and GNU screen inside xterm and urxvt, each with its own
# TERM. In each, every command key of the key bars reaches the program as
# its PC key (read from the log --show-keys writes), clicks arrive with
# their buttons, and in the editor Esc reaches the quit question and y
# ends it. In xterm, urxvt and GNU screen, a PgDn leaves the screen tmux
# shows.
# Skipped where the X server or an emulator is missing.
set -u
DEXLON=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xterm urxvt st screen xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
WORK=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# One X server for the whole test, on a display number of its own; it must
# not reset when the last window closes (a client connecting then fails).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" 2>/dev/null &
XVFB=$!
for ((i = 0; i < 100; i++)); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || { echo "SKIP: Xvfb did not start"; exit 77; }
export DISPLAY=:$(cat "$WORK/display")
export SCREENDIR=$WORK/screens
mkdir -m 700 "$SCREENDIR"
mkfs.fat -C "$WORK/disk.img" 1440 >/dev/null 2>&1 || head -c 1474560 /dev/zero >"$WORK/disk.img"

# launch NAME EMULATOR COMMAND [OPTION...]: COMMAND (a shell line) in a new
# 80 x 25 window of the class NAME, the emulator given the OPTIONs too; sets
# WID to the window and points the mouse into it (no window manager: the
# keyboard follows the pointer). What the emulator shows is logged, as it
# comes, in $WORK/NAME.out.
launch() {
  local name=$1 emulator=$2 command=$3 out=$WORK/$1.out
  shift 3
  : >"$out"
  case $emulator in
    xterm) xterm -geometry 80x25 -name "$name" -l -lf "$out" "$@" -e sh -c "$command" 2>"$WORK/$name.err" & ;;
    urxvt) URXVT_OUTPUT_LOG=$out urxvt +sb -geometry 80x25 -name "$name" -perl-lib "$here" \
      -pe urxvt_output_log "$@" -e sh -c "$command" 2>"$WORK/$name.err" & ;;
    st) st -g 80x25 -n "$name" -o "$out" "$@" -e sh -c "$command" 2>"$WORK/$name.err" & ;;
  esac
  pids+=($!)
  # By its class (the program and screen may change the title), once it is
  # mapped (keys sent before would go to no window); looked for again while
  # it is not there (a search fails outright when another window goes away
  # meanwhile).
  WID=
  for ((i = 0; i < 200; i++)); do
    WID=$(xdotool search --onlyvisible --classname "^$name\$" 2>/dev/null | head -1)
    [ -n "$WID" ] && break
    sleep 0.05
  done
  [ -n "$WID" ] || { ls -la "$SCREENDIR"; fail "$name: no window"; }
  xdotool mousemove --window "$WID" 4 4
}

# on_screen SHOWN TEXT: until the command SHOWN, which prints what the
# emulator shows, prints TEXT (10 s at most).
on_screen() {
  for ((i = 0; i < 200; i++)); do
    eval "$1" 2>/dev/null | grep -qaF -- "$2" && return 0
    sleep 0.05
  done
  return 1
}

# Until the program, started with ARGUMENTS, has put its terminal in raw
# mode, ready for keys (10 s at most). The shells and screen around it are
# not it: its command line starts with its path.
wait_ready() {
  local pid tty
  for ((i = 0; i < 200; i++)); do
    pid=$(pgrep -n -f -x -- "$DEXLON $1")
    if [ -n "$pid" ]; then
      tty=$(readlink "/proc/$pid/fd/0")
      stty -F "$tty" -a 2>/dev/null | grep -q -- "-icanon" && return 0
    fi
    sleep 0.05
  done
  return 1
}

# Until FILE has at least N lines (10 s at most).
wait_lines() {
  for ((i = 0; i < 200; i++)); do
    [ -f "$1" ] && (($(wc -l <"$1") >= $2)) && return 0
    sleep 0.05
  done
  return 1
}

# click ROW COL BUTTONS...: presses the buttons over the cell (1-based),
# then lets them go.
click() {
  local row=$1 col=$2
  shift 2
  # The window's size now (an emulator may map its window before it takes
  # its size); each keeps a border of about 2 pixels round its cells.
  local WIDTH=0 HEIGHT=0
  for ((k = 0; k < 100; k++)); do
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    ((WIDTH >= 80 * 4 && HEIGHT >= 25 * 6)) && break
    sleep 0.05
  done
  local cw=$(((WIDTH - 4) / 80)) ch=$(((HEIGHT - 4) / 25))
  xdotool mousemove --sync --window "$WID" $((2 + (col - 1) * cw + cw / 2)) $((2 + (row - 1) * ch + ch / 2))
  local b
  for b in "$@"; do xdotool mousedown "$b"; done
  # Held a moment, as a hand holds them: both buttons are down together.
  sleep 0.1
  for b in "$@"; do xdotool mouseup "$b"; done
}

keys=(F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 shift+F2 shift+F4 shift+F7 shift+F8 alt+F7 ctrl+p ctrl+r
  ctrl+z Home End Prior Next Up Down Left Right ctrl+Prior ctrl+Next)
expected=("KeyCode 315  F1" "KeyCode 316  F2" "KeyCode 317  F3" "KeyCode 318  F4"
  "KeyCode 319  F5" "KeyCode 320  F6" "KeyCode 321  F7" "KeyCode 322  F8" "KeyCode 323  F9"
  "KeyCode 324  F10" "KeyCode 341  S-F2" "KeyCode 343  S-F4" "KeyCode 346  S-F7"
  "KeyCode 347  S-F8" "KeyCode 366  A-F7" "KeyCode 16  C-P" "KeyCode 18  C-R" "KeyCode 26  C-Z"
  "KeyCode 327  Home" "KeyCode 335  End" "KeyCode 329  PgUp" "KeyCode 337  PgDn"
  "KeyCode 328  Up" "KeyCode 336  Down" "KeyCode 331  Left" "KeyCode 333  Right"
  "KeyCode 388  C-PgUp" "KeyCode 374  C-PgDn")

# expect_line N TEXT WHAT: line N of the log ends in TEXT.
expect_line() {
  local line
  line=$(sed -n "$1p" "$log")
  [[ "$line" == *"$2" ]] || fail "$name: $3 gave '$line', not '$2'"
}

# check_keys NAME EMULATOR TERM MOUSE [WRAPPER]: the program (inside
# WRAPPER, a command, if given) logs the keys, then (MOUSE "mouse") left,
# right and both buttons on the key bar's row and a left click on the
# zone, then Esc, each as one line after the log's first two (the mouse
# and the glyphs as --show-keys shows them).
check_keys() {
  local name=$1 emulator=$2 term=$3 mouse=$4 wrapper=${5:-} log=$WORK/$1.log
  launch "$name" "$emulator" "TERM=$term exec $wrapper '$DEXLON' --show-keys '$log'"
  wait_ready "--show-keys $log" || fail "$name: --show-keys did not start"
  xdotool key --delay 20 "${keys[@]}"
  local n=$((2 + ${#keys[@]}))
  wait_lines "$log" $n || fail "$name: not all ${#keys[@]} keys came: $(cat "$log")"
  if [ "$mouse" = mouse ]; then
    # The emulator reports clicks once it has read the program's first
    # frame, which turns the reports on; before, a click is its own.
    on_screen "cat '$WORK/$name.out'" "Last keys and clicks" || fail "$name: the screen never came"
    click 25 10 1
    click 25 20 3
    click 25 30 1 3
    click 16 45 1
    n=$((n + 4))
    # A key pressed before a click is read would take the click's place.
    wait_lines "$log" $n || fail "$name: not all clicks came: $(cat "$log")"
  fi
  xdotool key Escape
  n=$((n + 1))
  wait_lines "$log" $n || fail "$name: the clicks and Esc did not all come: $(cat "$log")"
  local i line
  for ((i = 0; i < ${#keys[@]}; i++)); do
    line=$(sed -n "$((i + 3))p" "$log")
    [[ "$line" == *"${expected[$i]}" ]] || fail "$name: ${keys[$i]} gave '$line', not '${expected[$i]}'"
  done
  if [ "$mouse" = mouse ]; then
    expect_line 1 "Mouse: reported by the terminal" "the mouse"
    i=$((2 + ${#keys[@]}))
    # A click's KeyCode outside the hot zones is minus its buttons, those
    # pressed while the first was down included.
    expect_line $((i + 1)) "row 25  col 10  buttons 1  offset 3858  KeyCode -1" "left click"
    expect_line $((i + 2)) "row 25  col 20  buttons 2  offset 3878  KeyCode -2" "right click"
    expect_line $((i + 3)) "row 25  col 30  buttons 1  offset 3898  KeyCode -3" "both buttons"
    expect_line $((i + 4)) "row 16  col 45  buttons 1  offset 2488  KeyCode 315" "the zone"
  fi
  [[ "$(sed -n "${n}p" "$log")" == *"KeyCode 27  Esc" ]] || fail "$name: Esc gave '$(sed -n "${n}p" "$log")'"
  xdotool key Escape
  gone "$name"
}

# Until the window of class NAME has gone (10 s at most), so the next
# emulator's window is the only one.
gone() {
  for ((i = 0; i < 200; i++)); do
    [ -z "$(xdotool search --classname "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.05
  done
  fail "$1: the window stayed after the program ended"
}

# screen_text SESSION: what screen's window shows (its hardcopy, which
# screen writes after the command returns: read once all 25 rows are in).
screen_text() {
  local copy=$WORK/hardcopy
  rm -f "$copy"
  screen -S "$1" -X hardcopy "$copy" || return 1
  for ((k = 0; k < 40; k++)); do
    [ -f "$copy" ] && (($(wc -l <"$copy") >= 25)) && break
    sleep 0.025
  done
  cat "$copy"
}

# check_quit NAME EMULATOR COMMAND [SHOWN]: the editor on the image; Esc
# alone, with no key after it, brings the quit question (y waits for it:
# sent within the escape delay it would make Alt-y), and y ends the program
# with 0. SHOWN, a command, prints what the emulator shows; by default its
# output log.
check_quit() {
  local name=$1 emulator=$2 command=$3 shown=${4:-"cat '$WORK/$1.out'"}
  launch "$name" "$emulator" "$command"
  wait_ready "$WORK/$name.img" || fail "$name: the editor did not start"
  on_screen "$shown" "Sector:" || { eval "$shown" | cat -v | tail -c 3000; fail "$name: no main screen"; }
  xdotool key Escape
  on_screen "$shown" "Quit Dexlon?" || { eval "$shown" | cat -v | tail -c 3000; fail "$name: Esc alone did not bring the quit question"; }
  xdotool key y
  for ((i = 0; i < 200; i++)); do [ -s "$WORK/$name.exit" ] && break; sleep 0.05; done
  [ "$(cat "$WORK/$name.exit" 2>/dev/null)" = 0 ] || fail "$name: Esc then y did not end the editor"
  gone "$name"
}

# check_drawn NAME EMULATOR [TERM]: after a PgDn over random bytes the
# emulator shows, character for character, the screen tmux shows (the
# terminal tests' golden): the tabs, carriage returns and backspaces the
# program moves by land where it counts on. The emulator prints its screen
# (media copy, ESC [ i, written to the program's terminal between two of
# its frames) through a pipe into a file; GNU screen (EMULATOR screen, no
# TERM: its own) gives its hardcopy.
# urxvt prints the blanks a tab stepped over as the tab (which its
# selection keeps too): they show as blanks.
shown_text() { perl -CSD -pe '1 while s/^([^\t]*)\t/$1 . " " x (8 - length($1) % 8)/e; s/ *$//' "$1"; }
# GNU screen's hardcopy holds one byte for each cell (the low byte of a
# character beyond ASCII): every ASCII cell of EXPECTED (UTF-8) must be in
# ACTUAL at its place.
ascii_cells_match() {
  perl -e '
    open my $e, "<:encoding(UTF-8)", $ARGV[0] or exit 1;
    open my $a, "<:raw", $ARGV[1] or exit 1;
    my @e = <$e>;
    my @a = <$a>;
    exit 1 if @a < @e;
    for my $i (0 .. $#e) {
      chomp(my $want = $e[$i]);
      chomp(my $got = $a[$i]);
      for my $c (0 .. length($want) - 1) {
        my $ch = substr($want, $c, 1);
        next unless $ch =~ /[\x20-\x7e]/;
        my $shown = $c < length($got) ? substr($got, $c, 1) : " ";
        exit 1 unless $shown eq $ch;
      }
    }
    exit 0' "$1" "$2"
}
check_drawn() {
  local name=$1 emulator=$2 term=${3:-} printed=$WORK/$1.printed expected=$WORK/$1.expected
  local pipe=()
  local command="cd '$WORK' && TERM=$term exec '$DEXLON' random.bin"
  case $emulator in
    xterm) pipe=(-xrm "XTerm*printerCommand: cat >'$printed'" -xrm "XTerm*printAttributes: 0"
      -xrm "XTerm*printerAutoClose: true") ;;
    urxvt) pipe=(-print-pipe "cat >'$printed'") ;;
    # GNU screen, inside xterm, with TERM of its own: its hardcopy.
    screen)
      emulator=xterm
      command="cd '$WORK' && exec screen -S dexlon-drawn -c /dev/null '$DEXLON' random.bin"
      ;;
  esac
  sed 's/\x1b\[[0-9;]*m//g; s/ *$//' "$(dirname "$0")/goldens/pgdn_random.txt" >"$expected"
  # The golden's glyphs are UTF-8: the emulator and the program in a UTF-8
  # locale, whatever the test was given.
  LANG=C.UTF-8 LC_ALL=C.UTF-8 launch "$name" "$emulator" "$command" "${pipe[@]}"
  wait_ready random.bin || fail "$name: the editor did not start"
  local tty
  tty=$(readlink "/proc/$(pgrep -n -f -x -- "$DEXLON random.bin")/fd/0")
  # What the emulator shows, into $printed.
  capture() {
    rm -f "$printed"
    if [ -z "$term" ]; then
      screen_text dexlon-drawn >"$printed"
    else
      printf '\033[i' >"$tty"
    fi
    for ((k = 0; k < 40; k++)); do
      [ -f "$printed" ] && (($(wc -l <"$printed") >= 25)) && break
      sleep 0.025
    done
  }
  xdotool key Next
  for ((i = 0; i < 100; i++)); do
    capture
    if [ -z "$term" ]; then
      ascii_cells_match "$expected" "$printed" && break
    else
      shown_text "$printed" 2>/dev/null | cmp -s - "$expected" && break
    fi
  done
  if [ -z "$term" ]; then
    ascii_cells_match "$expected" "$printed" || { cat -v "$printed"; fail "$name: the screen after PgDn differs"; }
  else
    shown_text "$printed" | diff -u "$expected" - || fail "$name: the screen after PgDn differs"
  fi
  xdotool key Escape
  for ((i = 0; i < 100; i++)); do
    capture
    grep -qaF "Quit Dexlon?" "$printed" 2>/dev/null && break
  done
  xdotool key y
  gone "$name"
}

perl -e 'srand(27); print map { chr int rand 256 } 1 .. 4 * 512' >"$WORK/random.bin"
check_drawn xterm-drawn xterm xterm-256color
check_drawn urxvt-drawn urxvt rxvt-unicode-256color
check_drawn screen-drawn screen
check_keys xterm xterm xterm-256color mouse
check_keys urxvt urxvt rxvt-unicode-256color mouse
check_keys st st st-256color mouse
# GNU screen holds a lone Esc while an application has mouse reports on:
# the mouse is off there, and Esc comes at once.
check_keys screen-in-xterm xterm xterm-256color no-mouse "screen -c /dev/null"
# screen passes rxvt's own keys on: its Shift-F1 and Shift-F2 are F11 and F12.
check_keys screen-in-urxvt urxvt rxvt-unicode-256color no-mouse "screen -c /dev/null"
name=screen-in-xterm log=$WORK/screen-in-xterm.log \
  expect_line 1 "Mouse: off in screen; DEXLON_MOUSE=1" "the mouse under screen"
for emulator in xterm:xterm-256color urxvt:rxvt-unicode-256color st:st-256color; do
  name=${emulator%%:*}-quit
  cp "$WORK/disk.img" "$WORK/$name.img"
  check_quit "$name" "${emulator%%:*}" \
    "TERM=${emulator#*:} '$DEXLON' '$WORK/$name.img'; echo \$? >'$WORK/$name.exit'"
done
cp "$WORK/disk.img" "$WORK/screen-quit.img"
check_quit screen-quit xterm \
  "screen -S dexlon-quit -c /dev/null sh -c \"'$DEXLON' '$WORK/screen-quit.img'; echo \\\$? >'$WORK/screen-quit.exit'\"" \
  "screen_text dexlon-quit"
echo "emulators: ok"

#!/usr/bin/env bash
# Only platform/ may include operating-system or terminal headers (curses and
# terminfo only its terminal host), and the
# sector source reads sectors without a screen: it never reaches ui/ or view/.
# The write journal is a file format and a console command: platform/ only.
set -u
root=$1
status=0
bad=$(grep -nE '^\s*#\s*include\s*<(unistd|fcntl|termios|signal|dirent|curses|ncurses|ncursesw/[a-z]+|sys/[a-z_]+|poll|pwd|errno|spawn|langinfo|locale)\.h>' \
  "$root"/{app,sectors,view,edit,journal,search,recovery,print,dialogs,config,ui}/*.{h,cpp} 2>/dev/null)
if [ -n "$bad" ]; then
  echo "OS or terminal headers above platform/:"
  echo "$bad"
  status=1
fi
bad=$(grep -nE '^\s*#\s*include\s*"(ui|view|app|edit|search|recovery|print|dialogs)/' \
  "$root"/sectors/*.{h,cpp} 2>/dev/null)
if [ -n "$bad" ]; then
  echo "sectors/ reaches the screen:"
  echo "$bad"
  status=1
fi
bad=$(grep -nE '^\s*#\s*include\s*"(ui|view|app|edit|sectors|search|recovery|print|dialogs|config)/' \
  "$root"/journal/*.{h,cpp} 2>/dev/null)
if [ -n "$bad" ]; then
  echo "journal/ reaches beyond platform/:"
  echo "$bad"
  status=1
fi
# platform/ is three parts: the machine-independent services (platform/),
# the terminal host (platform/terminal/, the one part that talks to a real
# terminal through curses and terminfo) and the headless host of the tests
# (platform/headless/, never part of the program).
program=("$root"/{app,sectors,view,edit,journal,search,recovery,print,dialogs,config,ui,platform}/*.{h,cpp})
# forbid [--except FILE] MESSAGE INCLUDE-PATTERN FILE...: fails with
# MESSAGE on every include of the pattern in the files (but FILE's).
forbid() {
  local except=/dev/null/none
  if [ "$1" = --except ]; then
    except=$2
    shift 2
  fi
  local message=$1 pattern=$2
  shift 2
  local found
  found=$(grep -nE "^\s*#\s*include\s*$pattern" "$@" 2>/dev/null | grep -vF "$except:")
  if [ -n "$found" ]; then
    echo "$message:"
    echo "$found"
    status=1
  fi
}
forbid "terminal headers outside platform/terminal/" '<(curses|ncurses|ncursesw/[a-z]+|term)\.h>' \
  "$root"/platform/*.{h,cpp} "$root"/platform/headless/*.{h,cpp}
forbid --except "$root/app/main.cpp" "the terminal host reached from outside it (only app/main.cpp sets it up)" \
  '"platform/terminal/' "${program[@]}" "$root"/platform/headless/*.{h,cpp}
forbid "the headless test host reached from the program" '"platform/headless/' \
  "${program[@]}" "$root"/platform/terminal/*.{h,cpp}
[ $status = 0 ] && echo "layering clean"
exit $status

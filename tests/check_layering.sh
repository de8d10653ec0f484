#!/usr/bin/env bash
# Only platform/ may include operating-system or terminal headers.
set -u
root=$1
bad=$(grep -nE '^\s*#\s*include\s*<(unistd|fcntl|termios|signal|dirent|curses|ncurses|ncursesw/[a-z]+|sys/[a-z_]+|poll|pwd|errno|spawn|langinfo|locale)\.h>' \
  "$root"/{app,sectors,view,edit,search,recovery,print,dialogs,config,ui}/*.{h,cpp} 2>/dev/null)
if [ -n "$bad" ]; then
  echo "OS or terminal headers above platform/:"
  echo "$bad"
  exit 1
fi
echo "layering clean"

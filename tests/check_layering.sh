#!/usr/bin/env bash
# Only platform/ may include operating-system or terminal headers, and the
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
[ $status = 0 ] && echo "layering clean"
exit $status

#!/usr/bin/env bash
# Only platform/ may include operating-system or terminal headers, and the
# sector source reads sectors without a screen: it never reaches ui/ or view/.
# The write journal is a file format and a console command: platform/ only.
# The disk layout draws nothing either, and only it includes libblkid and libtsk.
set -u
root=$1
status=0
# reject MESSAGE PATTERN FOLDERS...: an include matching PATTERN in a folder is a fault.
reject() {
  local message=$1 pattern=$2
  shift 2
  local bad
  bad=$(for folder in "$@"; do
    grep -nE "^\s*#\s*include\s*$pattern" "$root/$folder"/*.{h,cpp} 2>/dev/null
  done)
  if [ -n "$bad" ]; then
    echo "$message"
    echo "$bad"
    status=1
  fi
}
reject "OS or terminal headers above platform/:" \
  '<(unistd|fcntl|termios|signal|dirent|curses|ncurses|ncursesw/[a-z]+|sys/[a-z_]+|poll|pwd|errno|spawn|langinfo|locale)\.h>' \
  app sectors disklayout view edit journal search recovery print dialogs config ui
reject "sectors/ reaches the screen:" '"(ui|view|app|edit|search|recovery|print|dialogs)/' sectors
reject "journal/ reaches beyond platform/:" \
  '"(ui|view|app|edit|sectors|search|recovery|print|dialogs|config)/' journal
reject "disklayout/ reaches the screen:" '"(ui|view|app|edit|search|recovery|print|dialogs|config)/' \
  disklayout
reject "libblkid or libtsk outside disklayout/:" '<(blkid|tsk)/' \
  app sectors view edit journal search recovery print dialogs config ui platform
[ $status = 0 ] && echo "layering clean"
exit $status

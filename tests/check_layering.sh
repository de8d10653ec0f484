#!/usr/bin/env bash
# The plan of the house, checked: the table below says which folders each
# folder of the program may include, every include outside it fails, and so
# does a folder's README whose "May call:" line says otherwise. Beside it:
# only platform/ includes operating-system or terminal headers (curses and
# terminfo only its terminal host, platform/terminal/), only
# disklayout/ the headers of libblkid and libtsk, and only the
# sector source assigns the current sector (everyone else moves through
# sectors::ReadSectorAt or view/current_sector.h).
#   check_layering.sh ROOT           checks the plan
#   check_layering.sh ROOT --draw    draws the includes as they are, floor
#                                    by floor, marking any arrow off the plan
set -u
root=$1
mode=${2:-check}
status=0

# Folder -> the folders it may include, top floor first; every arrow points
# down this list. A new folder gets its row here and its line in its README.
declare -A may=(
  [app]="dialogs search edit print recovery journal view disklayout config ui sectors platform"
  [dialogs]="search view disklayout config ui sectors platform"
  [search]="edit view config ui sectors platform"
  [edit]="journal view disklayout config ui sectors platform"
  [print]="view config ui sectors platform"
  [recovery]="view config ui sectors platform"
  [view]="disklayout config ui sectors platform"
  [config]="ui platform"
  [ui]="platform"
  [disklayout]="sectors platform"
  [sectors]="platform"
  [journal]="platform"
  [platform]=""
)

# The floors, top first, for the drawing.
floors="app dialogs search edit print recovery view disklayout config ui sectors journal platform"

# Folders that hold no program code: documents, tests and tools.
not_code=" tests benchmarks docs scripts "

sources() {
  find "$root/$1" \( -name '*.h' -o -name '*.cpp' \) -type f 2>/dev/null | sort
}

allowed() {  # folder included-folder
  [ "$1" = "$2" ] && return 0
  case " ${may[$1]} " in *" $2 "*) return 0 ;; esac
  return 1
}

# The folders of the program that a folder's files include, itself left out.
included_folders() {
  sources "$1" | xargs grep -hE '^\s*#\s*include\s*"[a-z_]+/' 2>/dev/null |
    sed -E 's/^\s*#\s*include\s*"([a-z_]+)\/.*/\1/' | sort -u |
    while read -r target; do
      [ "$target" != "$1" ] && [ -n "${may[$target]+set}" ] && echo "$target"
    done
}

if [ "$mode" = --draw ]; then
  for folder in $floors; do
    line=""
    for target in $(included_folders "$folder"); do
      if allowed "$folder" "$target"; then line+=" $target"; else line+=" !$target(up)"; fi
    done
    printf '%-11s -> %s\n' "$folder/" "${line# }"
  done
  exit 0
fi

# The table itself points down the floors: a folder may include only
# folders on floors below its own.
below=" $floors "
for folder in $floors; do
  below=${below#* "$folder" }
  below=" $below"
  for target in ${may[$folder]}; do
    case "$below" in *" $target "*) ;; *)
      echo "the table lets $folder/ include $target/, which is not on a floor below it"
      status=1 ;;
    esac
  done
done
for folder in "${!may[@]}"; do
  case " $floors " in *" $folder "*) ;; *)
    echo "$folder/ is on no floor of tests/check_layering.sh"
    status=1 ;;
  esac
done

# Every folder of code has its row.
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  case "$not_code" in *" $folder "*) continue ;; esac
  [[ $folder == build* ]] && continue
  [ -z "$(sources "$folder")" ] && continue
  if [ -z "${may[$folder]+set}" ]; then
    echo "$folder/ has no row in the table of tests/check_layering.sh"
    status=1
  fi
done

# Every include of a folder of the program is in the table.
for folder in "${!may[@]}"; do
  while IFS= read -r file; do
    [ -z "$file" ] && continue
    while IFS=: read -r line target; do
      [ -z "$target" ] && continue
      if [ -z "${may[$target]+set}" ] && [ ! -d "$root/$target" ]; then continue; fi
      if ! allowed "$folder" "$target"; then
        echo "${file#"$root"/}:$line includes $target/, which $folder/ may not include"
        status=1
      fi
    done < <(grep -nE '^\s*#\s*include\s*"[a-z_]+/' "$file" |
      sed -E 's/^([0-9]+):\s*#\s*include\s*"([a-z_]+)\/.*/\1:\2/')
  done < <(sources "$folder")
done

# Each README's "May call:" line says what the table says: the folders named
# up to the line's first full stop ("nothing" names none).
for folder in "${!may[@]}"; do
  readme="$root/$folder/README.md"
  said=$(awk '/^May call:/ {on=1} on && /^$/ {exit} on {print}' "$readme" 2>/dev/null |
    tr '\n' ' ' | sed -E 's/^May call://; s/\.( |$).*//')
  if [ -z "$said" ]; then
    echo "$folder/README.md has no \"May call:\" line"
    status=1
    continue
  fi
  named=$(grep -oE '`[a-z_]+/`' <<<"$said" | tr -d '`/' | sort -u | tr '\n' ' ')
  planned=$(tr ' ' '\n' <<<"${may[$folder]}" | sed '/^$/d' | sort -u | tr '\n' ' ')
  if [ "$named" != "$planned" ]; then
    echo "$folder/README.md may call: ${named:-nothing}; the table says: ${planned:-nothing}"
    status=1
  fi
done

bad=$(grep -nE '^\s*#\s*include\s*<(unistd|fcntl|termios|signal|dirent|curses|ncurses|ncursesw/[a-z]+|sys/[a-z_]+|poll|pwd|errno|spawn|langinfo|locale)\.h>' \
  $(for folder in "${!may[@]}"; do [ "$folder" != platform ] && sources "$folder"; done) 2>/dev/null)
if [ -n "$bad" ]; then
  echo "OS or terminal headers above platform/:"
  echo "$bad"
  status=1
fi

bad=$(grep -nE '^\s*#\s*include\s*<(blkid|tsk)/' \
  $(for folder in "${!may[@]}"; do [ "$folder" != disklayout ] && sources "$folder"; done) 2>/dev/null)
if [ -n "$bad" ]; then
  echo "libblkid or libtsk outside disklayout/:"
  echo "$bad"
  status=1
fi

# The current sector has one owner: the sector source.
bad=$(grep -nE '(^|[^a-zA-Z_.])(sectors::)?(SectorSource\.)?CurrentSector\s*([-+*/]?=[^=]|\+\+|--)|(\+\+|--)\s*(sectors::)?CurrentSector' \
  $(for folder in "${!may[@]}"; do [ "$folder" != sectors ] && sources "$folder"; done) 2>/dev/null)
if [ -n "$bad" ]; then
  echo "CurrentSector assigned outside sectors/ (use sectors::ReadSectorAt or view::ReadSectorAt):"
  echo "$bad"
  status=1
fi

# Every unit's program-wide state has its row in the reset test, which
# checks that app::ResetEveryUnit makes it fresh again.
reset_test="$root/tests/app/unit_reset_test.cpp"
for folder in "${!may[@]}"; do
  [ "$folder" = platform ] && continue  # the machine, set up by whoever runs the program
  while read -r _ type name; do
    name=${name%;}
    if ! grep -q "\"$folder::$name\"" "$reset_test" 2>/dev/null; then
      echo "$folder::$name ($type) has no row in tests/app/unit_reset_test.cpp"
      status=1
    fi
  done < <(grep -hE '^extern [A-Za-z_:]+ [A-Za-z_]+;' $(sources "$folder") 2>/dev/null)
done

# platform/ is three parts: the machine-independent services (platform/),
# the terminal host (platform/terminal/, the one part that talks to a real
# terminal through curses and terminfo) and the headless host of the tests
# (platform/headless/, never part of the program). Only app/main.cpp, which
# sets the terminal host up, includes the terminal host.
# forbid [--except FILE] MESSAGE INCLUDE-PATTERN FILE...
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
program=$(for folder in "${!may[@]}"; do sources "$folder"; done | grep -v "^$root/platform/\(terminal\|headless\)/")
forbid "terminal headers outside platform/terminal/" '<(curses|ncurses|ncursesw/[a-z]+|term)\.h>' \
  $(grep "^$root/platform/" <<<"$program") $(sources platform/headless)
forbid --except "$root/app/main.cpp" "the terminal host reached from outside it (only app/main.cpp sets it up)" \
  '"platform/terminal/' $program $(sources platform/headless)
forbid "the headless test host reached from the program" '"platform/headless/' \
  $program $(sources platform/terminal)

[ $status = 0 ] && echo "layering clean"
exit $status

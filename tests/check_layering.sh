#!/usr/bin/env bash
# The plan of the house, checked: the table below says which folders each
# folder of the program may include, every include outside it fails, and so
# does a folder's README whose "May call:" line says otherwise. Beside it:
# only platform/ includes operating-system or terminal headers, only
# disklayout/ the headers of libblkid and libtsk, and only the
# sector source assigns the current sector (everyone else moves through
# sectors::ReadSectorAt or view/current_sector.h).
set -u
root=$1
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

[ $status = 0 ] && echo "layering clean"
exit $status

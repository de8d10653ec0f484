#!/usr/bin/env bash
# The manual page reads clean through groff, man and mandoc, and stays in
# step with the program: every switch of --help, every setting the code
# reads and every key of the command table has an entry of its own.
# test_manual_page.sh SOURCE_DIR DEXLON
set -u
root=$1
bin=$2
page=$root/docs/dexlon.1
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Linters: anything they say is a finding.
for tool in groff man; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done
said=$(groff -ww -z -man "$page" 2>&1) || fail "groff failed"
[ -z "$said" ] || fail "groff -ww:"$'\n'"$said"
said=$(MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null)
[ -z "$said" ] || fail "man -l:"$'\n'"$said"
if command -v mandoc >/dev/null; then
  said=$(mandoc -T lint "$page" 2>&1)
  [ -z "$said" ] || fail "mandoc -T lint:"$'\n'"$said"
else
  echo "mandoc is not installed (scripts/setup.sh installs it): its lint is skipped"
fi

# The sections a reader looks for, and the version the program prints.
sections=$(sed -n 's/^\.SH *//p' "$page" | tr -d '"')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS"; do
  grep -qxF "$section" <<<"$sections" || fail "no section $section"
done
version=$("$bin" --version)
grep -qE "^\.TH DEXLON 1 [0-9-]+ \"$version\"" "$page" || fail "the .TH line does not carry \"$version\""

# Each .TP tag, split into its items, with the section it is in:
# ".BR PgDn \", \" Down" under KEYS gives "KEYS<tab>PgDn" and "KEYS<tab>Down".
tags=$(awk '
  /^\.SH/ { section = $0; sub(/^\.SH[ \t]*/, "", section); gsub(/"/, "", section); next }
  /^\.TP/ { tag = 1; next }
  tag {
    tag = 0
    line = $0
    sub(/^\.[A-Z]+[ \t]*/, "", line)
    gsub(/\\-/, "-", line)
    gsub(/\\e/, "\\", line)
    gsub(/[",]/, " ", line)
    n = split(line, items, /[ \t]+/)
    for (i = 1; i <= n; i++) if (items[i] != "") print section "\t" items[i]
  }' "$page")

# An entry for `name` in `section`; a name ending in "_" is a family of
# settings (DEXLON_DRIVE_ is met by DEXLON_DRIVE_A).
has_entry() {
  local section=$1 name=$2
  if [[ $name == *_ ]]; then
    grep -qF "$section"$'\t'"$name" <<<"$tags"
  else
    grep -qxF "$section"$'\t'"$name" <<<"$tags"
  fi
}

# Every list must be found, or a changed form of its source would pass
# unnoticed.
check_all() {
  local what=$1 section=$2 names=$3
  [ -n "$names" ] || fail "found no $what to check"
  while IFS= read -r name; do
    [ -z "$name" ] || has_entry "$section" "$name" || fail "$what $name has no entry under $section"
  done <<<"$names"
}

switches=$("$bin" --help | grep -oE '(^|[[:space:]])(/[A-Z]|--[a-z][a-z-]*)' | sed 's/^[[:space:]]*//' |
  sort -u)
check_all switch OPTIONS "$switches"

units=(app sectors view edit journal search recovery print dialogs config ui platform)
sources=()
for unit in "${units[@]}"; do
  for f in "$root/$unit"/*.cpp "$root/$unit"/*.h; do [ -e "$f" ] && sources+=("$f"); done
done
settings=$(grep -ohE '(getenv|GetEnvironment)\("[A-Za-z_]+"\)|"DEXLON_[A-Z_]*"' "${sources[@]}" |
  grep -oE '"[^"]+"' | tr -d '"' | sort -u)
check_all setting ENVIRONMENT "$settings"

keys=$(grep -oE '\{(-?[0-9]+|ui::Key[A-Za-z0-9]+), "[^"]+"' "$root/app/command_table.cpp" | sed 's/.*"\(.*\)"/\1/')
check_all key KEYS "$keys"

[ $failed -eq 0 ] && echo "manual page clean and complete"
exit $failed

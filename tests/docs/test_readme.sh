#!/usr/bin/env bash
# The README a newcomer reads first: "Two commands" shows the two commands
# and no others (the longer runs have a heading of their own), and the
# folder table is one table with a row for every folder of the repository
# and, in its docs/ row, every document there. test_readme.sh SOURCE_DIR
set -u
root=$1
readme=$root/README.md
source "$(dirname "$0")/../support/check_lib.sh"

# The lines of the section under a "## " heading, up to the next one.
section() { awk -v h="## $1" '$0 == h {on = 1; next} /^## / {on = 0} on' "$readme"; }
commands() { grep -E '^    [^ ]' | sed 's/^    //; s/ .*//'; }

two=$(section "Two commands" | commands)
[ "$two" = $'scripts/run.sh\nscripts/test.sh' ] || fail "Two commands shows:"$'\n'"$two"
longer=$(section "Longer runs" | commands)
[ "$longer" = $'scripts/chaos.sh\nscripts/fuzz.sh' ] || fail "Longer runs shows:"$'\n'"$longer"

table=$(section "Where things are")
# From the header row to the last row, every line is a row.
rows=$(awk '/^\|/ {if (!first) first = NR; last = NR} {line[NR] = $0}
  END {for (i = first; i <= last; i++) print line[i]}' <<<"$table")
grep -qv '^|' <<<"$rows" && fail "the folder table is broken by:"$'\n'"$(grep -v '^|' <<<"$rows" | cat -A)"
folders=$(git -C "$root" ls-files | grep / | cut -d/ -f1 | grep -v '^\.' | sort -u)
for folder in $folders; do
  grep -qF "| \`$folder/\` |" <<<"$rows" || fail "no row for $folder/"
done
docs_row=$(grep -F '| `docs/` |' <<<"$rows")
for doc in "$root"/docs/*; do
  name=$(basename "$doc")
  [ "$name" = README.md ] && continue
  grep -qF "\`$name\`" <<<"$docs_row" || fail "the docs/ row does not name $name"
done

[ $failed -eq 0 ] && echo "the README shows the two commands and a whole folder table"
exit $failed

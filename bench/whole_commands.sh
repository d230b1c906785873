#!/bin/sh
# Whole vorlix-cli commands on the worst-case language, side by side in one
# hyperfine run with the least any program must do for the same files:
#   export ENG  beside  cat of text.dbg and text.ENG into a file;
#   import ENG  (two texts changed, both files written)  beside  copying
#               text.ENG and unicodeText.ENG and flushing them.
# Usage: bench/whole_commands.sh BUILD_DIR [RUNS] [OTHER_BUILD_DIR ...]
# (Release builds). The vorlix-cli of each OTHER_BUILD_DIR runs in the same
# hyperfine run too, to compare versions on the same load.
set -eu
build=$(cd "$1" && pwd)
runs=${2:-30}
shift $(($# < 2 ? $# : 2))
others=""
for dir in "$@"; do others="$others $(cd "$dir" && pwd)"; done
cli=$build/cli/vorlix-cli
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$build/bench/vorlix_write_game" "$tmp/game"
text=$tmp/game/Text
mkdir "$tmp/copy"
# An import that changes a text, so that both files are written: one that
# changes nothing writes nothing.
printf 'index,text\n0,ge\303\244ndert\n1,noch einer\n' > "$tmp/eng.csv"

# compare REPORT FLOOR_NAME FLOOR_COMMAND VORLIX_CLI_ARGUMENTS
compare() {
  report=$1 args=$4
  set -- -n "$2" "$3" -n "vorlix-cli $args" "'$cli' --install-dir '$tmp/game' $args"
  for other in $others; do
    set -- "$@" -n "$other: vorlix-cli $args" "'$other/cli/vorlix-cli' --install-dir '$tmp/game' $args"
  done
  hyperfine --style basic --warmup 3 --runs "$runs" --export-markdown "$report" "$@"
}
compare "$tmp/export.md" "cat text.dbg text.ENG" "cat '$text/text.dbg' '$text/text.ENG' > '$tmp/cat.out'" \
  "export ENG -o $tmp/out.csv"
compare "$tmp/import.md" "copy + flush text.ENG unicodeText.ENG" \
  "cp '$text/text.ENG' '$text/unicodeText.ENG' '$tmp/copy/' && sync '$tmp/copy/text.ENG' '$tmp/copy/unicodeText.ENG'" \
  "import ENG $tmp/eng.csv"
cat "$tmp/export.md" "$tmp/import.md"

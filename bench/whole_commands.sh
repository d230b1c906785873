#!/bin/sh
# Whole vorlix-cli commands on the worst-case language, side by side in one
# hyperfine run with the least any program must do for the same files:
#   export ENG  beside  cat of text.dbg and text.ENG into a file;
#   import ENG  beside  copying text.ENG and unicodeText.ENG and flushing them.
# Usage: bench/whole_commands.sh BUILD_DIR [RUNS] [OTHER_BUILD_DIR]
# (Release builds). With OTHER_BUILD_DIR, its vorlix-cli runs in the same
# hyperfine run too, to compare two versions on the same load.
set -eu
build=$(cd "$1" && pwd)
runs=${2:-30}
cli=$build/cli/vorlix-cli
other=${3:+$(cd "$3" && pwd)/cli/vorlix-cli}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$build/bench/vorlix_write_game" "$tmp/game"
text=$tmp/game/Text
mkdir "$tmp/copy"
"$cli" --install-dir "$tmp/game" export ENG -o "$tmp/eng.csv"

hyperfine --style basic --warmup 3 --runs "$runs" --export-markdown "$tmp/export.md" \
  -n "cat text.dbg text.ENG" "cat '$text/text.dbg' '$text/text.ENG' > '$tmp/cat.out'" \
  -n "vorlix-cli export ENG" "'$cli' --install-dir '$tmp/game' export ENG -o '$tmp/out.csv'" \
  ${other:+-n "other vorlix-cli export ENG" "'$other' --install-dir '$tmp/game' export ENG -o '$tmp/out.csv'"}
hyperfine --style basic --warmup 3 --runs "$runs" --export-markdown "$tmp/import.md" \
  -n "copy + flush text.ENG unicodeText.ENG" \
  "cp '$text/text.ENG' '$text/unicodeText.ENG' '$tmp/copy/' && sync '$tmp/copy/text.ENG' '$tmp/copy/unicodeText.ENG'" \
  -n "vorlix-cli import ENG" "'$cli' --install-dir '$tmp/game' import ENG '$tmp/eng.csv'" \
  ${other:+-n "other vorlix-cli import ENG" "'$other' --install-dir '$tmp/game' import ENG '$tmp/eng.csv'"}
cat "$tmp/export.md" "$tmp/import.md"

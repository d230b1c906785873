#!/bin/sh
# check --spelling on the worst-case language (4096 entries, about 4 MB of
# text), side by side in one hyperfine run with Hunspell's own tool on the
# same text: `hunspell -l` lists the unknown words of the language file,
# read whole (its offset table too), with the same dictionary. check does
# everything else a check does besides, and the suggestions for each
# distinct unknown word, which `hunspell -l` does not: a third run gives
# every unknown word in --words, so that check looks words up and suggests
# nothing, the part to hold beside `hunspell -l`.
# Usage: bench/spelling.sh BUILD_DIR [RUNS] [DICTIONARY]   (default de_DE,
# from Debian's hunspell-de-de; `hunspell` from Debian's hunspell package)
set -eu
build=$(cd "$1" && pwd)
runs=${2:-10}
dict=${3:-de_DE}
cli=$build/cli/vorlix-cli
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
command -v hunspell >/dev/null || { echo "hunspell fehlt: scripts/install-deps.sh ausführen" >&2; exit 1; }

"$build/bench/vorlix_write_game" "$tmp/game"
text=$tmp/game/Text
# The generated texts are Windows-1252, which hunspell reads as ISO-8859-1.
echo "Unbekannte Wörter (verschiedene), hunspell -l: $(hunspell -d "/usr/share/hunspell/$dict" -i ISO-8859-1 -l <"$text/text.ENG" | sort -u | wc -l)"
echo "Hinweise von check --spelling: $("$cli" --install-dir "$tmp/game" --codepage 1252 check ENG --spelling --dictionary "$dict" --format json |
  grep -c '"kind": "spelling"')"
"$cli" --install-dir "$tmp/game" --codepage 1252 check ENG --spelling --dictionary "$dict" --format json |
  sed -n 's/.*"word": "\([^"]*\)".*/\1/p' | sort -u >"$tmp/words.txt"
# check finds problems in the generated texts (exit status 3): -i.
hyperfine -i --style basic --warmup 2 --runs "$runs" --export-markdown "$tmp/spelling.md" \
  -n "hunspell -l" "hunspell -d /usr/share/hunspell/$dict -i ISO-8859-1 -l < '$text/text.ENG' > '$tmp/l.out'" \
  -n "vorlix-cli check ENG" "'$cli' --install-dir '$tmp/game' --codepage 1252 check ENG > '$tmp/c0.out'" \
  -n "vorlix-cli check ENG --spelling" \
  "'$cli' --install-dir '$tmp/game' --codepage 1252 check ENG --spelling --dictionary $dict > '$tmp/c.out'" \
  -n "vorlix-cli check ENG --spelling, lookups only" \
  "'$cli' --install-dir '$tmp/game' --codepage 1252 check ENG --spelling --dictionary $dict --words '$tmp/words.txt' > '$tmp/c.out'"
cat "$tmp/spelling.md"

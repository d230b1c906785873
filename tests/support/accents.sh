# Sourced by the tests that read accented capitals from a real window's
# pixels (Xvfb and Wine): a game of a few entries built byte by byte, and
# the rows of a grab that hold ink.

# le32 N: N as four little-endian bytes.
le32() {
  printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))"
  printf "\\$(printf %03o $((($1 >> 16) & 255)))\\$(printf %03o $((($1 >> 24) & 255)))"
}
# offset_table FILE STRING...: the game's file shape, each STRING the bytes
# of one entry in printf's escapes.
offset_table() {
  file=$1
  shift
  at=$((4 * $#))
  : >"$file"
  for s in "$@"; do
    le32 "$at" >>"$file"
    at=$((at + $(printf "$s" | wc -c) + 1))
  done
  for s in "$@"; do printf "$s\\000" >>"$file"; done
}
# accent_game DIR CODE TEXT...: keys K0, K1, ... with the TEXTs in text.CODE.
accent_game() {
  dir=$1 code=$2
  shift 2
  mkdir -p "$dir/Text"
  keys="" n=0
  for _ in "$@"; do keys="$keys K$n"; n=$((n + 1)); done
  # shellcheck disable=SC2086 # one key a word
  offset_table "$dir/Text/text.dbg" $keys
  offset_table "$dir/Text/text.$code" "$@"
}
# ink_rows FILE WIDTH: the rows of a raw RGB grab WIDTH pixels wide that
# hold a pixel darker than light grey, one number a line.
ink_rows() {
  od -An -v -tu1 -w3 "$1" | awk -v w="$2" '{ if ($1 + $2 + $3 < 480) ink[int((NR - 1) / w)] = 1 }
    END { for (r in ink) print r }' | sort -n
}
# rows_apart A B: true when the two lists of rows share none.
rows_apart() { [ -z "$(printf '%s\n' "$1" "$2" | sort -n | uniq -d)" ]; }
# differing_rows A B WIDTH: the rows in which two raw RGB grabs of the same
# size differ.
differing_rows() {
  od -An -v -tu1 -w3 "$1" >"$1.px"
  od -An -v -tu1 -w3 "$2" >"$2.px"
  paste -d '|' "$1.px" "$2.px" | awk -F'|' -v w="$3" '$1 != $2 { d[int((NR - 1) / w)] = 1 }
    END { for (r in d) print r }' | sort -n
  rm -f "$1.px" "$2.px"
}

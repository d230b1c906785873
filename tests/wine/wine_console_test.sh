#!/bin/sh
# vorlix-cli's console output under Wine.
#
# A pipe from a console first, as `vorlix-cli export RUS -o - | more` in the
# console of a Russian Windows (code page 866): Wine gives a program started
# from a terminal a console in the locale's OEM code page, and the terminal
# of script(1) stands in for the console window. (Wine's own cmd joins
# `a | b` through a temporary file, which is a file, not a pipe.) The bytes
# are the witness: CSV and texts for people in 866, PO in UTF-8, a letter
# 866 lacks refused with nothing written, export | import round trips, and
# without a console the pipe gets UTF-8 as before.
#
# Then the suites' console tests, which need a console window, and Wine
# opens one only with an X server. Run in Xvfb; there a console that cannot
# be made is a failure, not a skip.
#
# usage: wine_console_test.sh VORLIX-CLI.EXE VORLIX_CLI_TESTS.EXE
# WINEPREFIX names the prefix. Exits 77 (skipped) when Wine, Xvfb or script is missing.
set -eu

for tool in wine Xvfb script iconv; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
done
[ $# -eq 2 ] || { echo "Aufruf: $0 VORLIX-CLI.EXE VORLIX_CLI_TESTS.EXE" >&2; exit 2; }
: "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
cli=$1 tests=$2
locale -a | grep -qi '^ru_RU\.utf-\?8$' || { echo "FAIL: Locale ru_RU.UTF-8 fehlt (scripts/install-deps.sh erzeugt sie)" >&2; exit 1; }
. "$(dirname "$0")/../../scripts/wine.sh"

work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
wine_start
fail() { echo "FAIL: $*" >&2; exit 1; }
hex() { od -An -v -tx1 "$1" | tr -s ' \n' '  '; }
windows() { printf 'Z:%s' "$1" | tr / '\\'; }

# game FOLDER TEXT0 TEXT1: keys A and B, the texts in Windows-1251 (the code page of a Russian run).
game() {
  mkdir -p "$1/Text"
  printf '\010\000\000\000\012\000\000\000A\000B\000' >"$1/Text/text.dbg"
  printf '%s\000%s\000' "$2" "$3" | iconv -f UTF-8 -t WINDOWS-1251 >"$work/texts"
  second=$((8 + $(printf '%s' "$2" | iconv -f UTF-8 -t WINDOWS-1251 | wc -c) + 1))
  { printf '\010\000\000\000'; printf "\\$(printf '%03o' "$second")\\000\\000\\000"; cat "$work/texts"; } >"$1/Text/text.RUS"
}
game "$work/rus" "Гонка" "ж и Ё"
game "$work/other" "старый" "старый"
game "$work/euro" "Гонка" "100 €"
rus=$(windows "$work/rus") other=$(windows "$work/other") euro=$(windows "$work/euro")

# The commands in a terminal, each vorlix-cli.exe's output a pipe into cat,
# its status and standard error in files. Wine gives a program a console
# when one of its standard handles is the terminal: here standard input, and
# for the import, which reads the pipe, standard error. The console's
# programs get ru_RU's code pages: 1251 for the texts, 866 for the console.
cat >"$work/in-console.sh" <<EOF
run() { name=\$1; shift; { wine "$cli" "\$@" 2>"$work/\$name.err"; echo \$? >"$work/\$name.status"; } | cat >"$work/\$name.out"; }
run csv --install-dir '$rus' export RUS -o -
run po --install-dir '$rus' export RUS --format po -o -
run stats --install-dir '$rus' stats
run euro --install-dir '$euro' export RUS -o -
wine "$cli" --install-dir '$rus' export RUS -o - 2>"$work/trip.err" |
  wine "$cli" --install-dir '$other' import RUS - --format csv --ignore-start >"$work/trip.out" 2>/dev/tty
echo \$? >"$work/trip.status"
EOF
env -u LC_ALL -u LC_CTYPE LANG=ru_RU.UTF-8 script -qec "sh '$work/in-console.sh'" /dev/null </dev/null >"$work/terminal" ||
  fail "script: $(cat "$work/terminal")"
# Without a console, as a script or CI runs it: UTF-8, byte for byte the file's.
env -u LC_ALL -u LC_CTYPE LANG=ru_RU.UTF-8 wine "$cli" --install-dir "$rus" export RUS -o - </dev/null 2>"$work/plain.err" |
  cat >"$work/plain.csv"
env -u LC_ALL -u LC_CTYPE LANG=ru_RU.UTF-8 wine "$cli" --install-dir "$rus" export RUS -o "$rus\\rus.csv" </dev/null ||
  fail "export -o rus.csv: $(cat "$work/plain.err")"

for name in csv po stats trip; do
  [ "$(cat "$work/$name.status")" = 0 ] || fail "$name: Status $(cat "$work/$name.status"): $(cat "$work/$name.err")"
done
cmp -s "$work/plain.csv" "$work/rus/rus.csv" || fail "ohne Konsole nicht die Bytes der Datei: $(hex "$work/plain.csv")"
grep -q "Гонка" "$work/plain.csv" || fail "ohne Konsole kein UTF-8: $(hex "$work/plain.csv")"
iconv -f UTF-8 -t CP866 "$work/plain.csv" >"$work/want.csv"
cmp -s "$work/csv.out" "$work/want.csv" ||
  fail "CSV in die Pipe der Konsole nicht in 866: $(hex "$work/csv.out") statt $(hex "$work/want.csv")"
echo "CSV in die Pipe der Konsole: $(hex "$work/csv.out" | cut -c1-120)…"
grep -q 'msgid "Гонка"' "$work/po.out" || fail "PO nicht in UTF-8: $(hex "$work/po.out")"
grep -q "$(printf 'Sprache  Eintr[a?]ge')" "$work/stats.out" || fail "stats: $(cat "$work/stats.out")"
[ "$(cat "$work/euro.status")" = 1 ] && [ ! -s "$work/euro.out" ] || fail "€ nicht abgelehnt: $(hex "$work/euro.out")"
grep -qF "das Zeichen „€“ (U+20AC) fehlt in der Codepage 866 der Konsole, in der CSV in eine Pipe geht; nichts wurde ausgegeben. -o DATEI schreibt die Datei in UTF-8" \
  "$work/euro.err" || fail "die Meldung zu €: $(cat "$work/euro.err")"
cmp -s "$work/other/Text/text.RUS" "$work/rus/Text/text.RUS" ||
  fail "export | import: text.RUS nicht gleich: $(cat "$work/trip.out" "$work/trip.err" "$work/terminal")"
echo "Konsole 866: CSV und Tabelle in 866, PO in UTF-8, € abgelehnt, export | import wie die Datei"

# The server is started inside Xvfb: one of an earlier test knows no X display.
wine_stop
status=0
. "$(dirname "$0")/../support/xvfb.sh"
export VORLIX_NEED_CONSOLE=1
xvfb_run \
  "$(dirname "$0")/../../scripts/wine-run.sh" "$tests" --gtest_filter='CliOutput.*Console*' --gtest_brief=1 </dev/null ||
  status=$?
exit $status

#!/bin/sh
# vorlix-cli.exe under Wine takes the ANSI code page Wine gives it for the
# user's locale (GetACP), as on a Polish or Russian Windows: LANG=pl_PL gives
# Windows-1250, ru_RU Windows-1251, a locale without a code page of its own
# Windows-1252; --codepage chooses another.
#
# usage: wine_codepage_test.sh VORLIX-CLI.EXE
# WINEPREFIX names the prefix. Wine follows a locale only when the system has
# it: scripts/install-deps.sh makes pl_PL.UTF-8 and ru_RU.UTF-8.
set -eu

command -v wine >/dev/null 2>&1 || { echo "SKIP: wine fehlt"; exit 77; }
[ $# -eq 1 ] || { echo "Aufruf: $0 VORLIX-CLI.EXE" >&2; exit 2; }
cli=$1
: "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
. "$(dirname "$0")/../../scripts/wine.sh"
for l in pl_PL ru_RU; do
  locale -a | grep -qi "^$l\.utf-\?8$" || { echo "FAIL: Locale $l.UTF-8 fehlt (scripts/install-deps.sh erzeugt sie)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
wine_start
fail() { echo "FAIL: $*" >&2; exit 1; }

# One entry, key K, text "ąę" in Windows-1250 (¹ê in 1252, №к in 1251).
mkdir -p "$work/game/Text"
printf '\004\000\000\000K\000' >"$work/game/Text/text.dbg"
printf '\004\000\000\000\271\352\000' >"$work/game/Text/text.POL"
dir="Z:$(printf '%s' "$work/game" | tr / '\\')"

# expect LANG WANT [OPTION...]
# The export goes into a pipe without a console, as from a script: in UTF-8.
# (Wine gives a program a console when a standard handle is a terminal, as
# ctest's standard input is when started in one.)
expect() {
  locale=$1 want=$2
  shift 2
  out=$(env -u LC_ALL -u LC_CTYPE LANG="$locale" wine "$cli" --install-dir "$dir" "$@" export POL </dev/null 2>"$work/err") ||
    fail "$locale: export scheiterte: $(cat "$work/err")"
  printf '%s' "$out" | grep -q "^0,K,$want" || fail "$locale $*: statt $want: $out"
  echo "$locale $*: $want"
}
expect pl_PL.UTF-8 ąę
expect ru_RU.UTF-8 №к
expect C.UTF-8 ¹ê
expect C.UTF-8 ąę --codepage 1250
expect pl_PL.UTF-8 №к --codepage 1251

# Folder and file names in the same code page, as the A-functions of a
# Russian Windows take them: a game in a folder "Игры" is found and exported
# into "Перевод.csv"; for a Western locale the same folder is refused,
# naming the code page.
mkdir -p "$work/Игры"
cp -R "$work/game/Text" "$work/Игры/"
ru="Z:$(printf '%s' "$work/Игры" | tr / '\\')"
env -u LC_ALL -u LC_CTYPE LANG=ru_RU.UTF-8 wine "$cli" --install-dir "$ru" export POL -o "$ru\\Перевод.csv" ||
  fail "ru_RU: Ordner Игры nicht gefunden"
grep -q "^0,K,№к" "$work/Игры/Перевод.csv" || fail "ru_RU: Перевод.csv fehlt oder falsch: $(ls "$work/Игры")"
status=0
env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 wine "$cli" --install-dir "$ru" languages 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q "lässt sich nicht in Windows-1252 darstellen" "$work/err" ||
  fail "C.UTF-8: Ordner Игры nicht abgelehnt (Status $status): $(cat "$work/err")"
echo "ru_RU.UTF-8: Ordner Игры, Datei Перевод.csv"

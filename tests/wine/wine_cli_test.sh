#!/bin/sh
# vorlix-cli.exe under Wine, on a copy of the demo game in a folder whose name
# holds "ä": found through the registry's 32-bit view without --install-dir
# (and not through a key only in the 64-bit view), an export imported again
# leaves both files byte for byte as they were, an edit lands in both files,
# `diff --against` and `--install-dir` take names with "ä", and German
# messages arrive as UTF-8.
#
# usage: wine_cli_test.sh VORLIX-CLI.EXE DEMO_GAME_DIR
# WINEPREFIX names the prefix (its registry is changed and restored).
# VORLIX_HOST_CLI, when set, is the Linux build of vorlix-cli: it is run on
# the same prefix to show where the two builds differ.
set -eu

command -v wine >/dev/null 2>&1 || { echo "SKIP: wine fehlt"; exit 77; }
[ $# -eq 2 ] || { echo "Aufruf: $0 VORLIX-CLI.EXE DEMO_GAME_DIR" >&2; exit 2; }
cli=$1 demo=$2
: "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
. "$(dirname "$0")/../../scripts/wine.sh"
. "$(dirname "$0")/game.sh"
export LANG=C.UTF-8

game="$WINEPREFIX/drive_c/Spiele Bär"
other="$WINEPREFIX/drive_c/Spiele Bär 2"
work=$(mktemp -d)

cleanup() {
  forget_game
  wine_stop
  rm -rf "$game" "$other" "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Runs the program; its output in $work/out and $work/err, its status in $status.
run() {
  status=0
  wine "$cli" "$@" >"$work/out" 2>"$work/err" || status=$?
}

wine_start
forget_game
rm -rf "$game" "$other"
cp -R "$demo" "$game"
mkdir -p "$work/before"
cp "$game/Text/"* "$work/before/"

# Not registered at all: the German message, in UTF-8.
run languages
[ "$status" = 1 ] || fail "ohne Spiel Status $status statt 1"
grep -q "NFS: Hot Pursuit 2 konnte auf Deinem System nicht gefunden werden!" "$work/err" ||
  fail "Meldung ohne Spiel: $(cat "$work/err")"

# Only in the 64-bit view: the Windows build reads the 32-bit view and does
# not find it.
register_game 64 'C:\Spiele Bär'
run languages
[ "$status" = 1 ] || fail "Schlüssel nur in der 64-Bit-Ansicht gefunden (Status $status)"
if [ -n "${VORLIX_HOST_CLI:-}" ]; then
  # The Linux build reads system.reg and takes the key outside Wow6432Node
  # too. Wine writes the file when its server ends.
  wine_start
  "$VORLIX_HOST_CLI" languages >"$work/host" || fail "Linux-Build findet den 64-Bit-Schlüssel nicht"
fi
forget_game

# In the 32-bit view, where the 32-bit game registers itself.
register_game 32 'C:\Spiele Bär'
run languages
[ "$status" = 0 ] || fail "Spiel in der 32-Bit-Ansicht nicht gefunden: $(cat "$work/err")"
tr -d '\r' <"$work/out" | grep -qx GER || fail "GER fehlt in: $(cat "$work/out")"
tr -d '\r' <"$work/out" | grep -qx ENG || fail "ENG fehlt in: $(cat "$work/out")"

# Export into a file whose name holds "ä", import it again: nothing changes.
run export GER -o 'C:\Spiele Bär\Übersetzung.csv'
[ "$status" = 0 ] || fail "export: $(cat "$work/err")"
[ -s "$game/Übersetzung.csv" ] || fail "keine CSV-Datei mit Umlaut im Namen"
grep -q "Beliebige Taste drücken" "$game/Übersetzung.csv" || fail "CSV ohne den deutschen Text in UTF-8"
run import GER 'C:\Spiele Bär\Übersetzung.csv'
[ "$status" = 0 ] || fail "import: $(cat "$work/err")"
for f in text.GER unicodeText.GER text.ENG unicodeText.ENG text.dbg; do
  cmp -s "$work/before/$f" "$game/Text/$f" || fail "$f nach Export und Import verändert"
done

# An edit: one text changed in the CSV reaches both files of the language.
sed 's/Beliebige Taste drücken/Eine Taste drücken bitte/' "$game/Übersetzung.csv" >"$work/edit.csv"
cp "$work/edit.csv" "$game/Übersetzung.csv"
run import GER 'C:\Spiele Bär\Übersetzung.csv'
[ "$status" = 0 ] || fail "import der Änderung: $(cat "$work/err")"
printf 'Eine Taste drücken bitte' | iconv -f UTF-8 -t WINDOWS-1252 >"$work/narrow"
printf 'Eine Taste drücken bitte' | iconv -f UTF-8 -t UTF-16LE >"$work/wide"
grep -qF "$(cat "$work/narrow")" "$game/Text/text.GER" || fail "text.GER ohne den neuen Text"
od -An -tx1 "$game/Text/unicodeText.GER" | tr -d ' \n' | grep -q "$(od -An -tx1 "$work/wide" | tr -d ' \n')" ||
  fail "unicodeText.GER ohne den neuen Text"
cmp -s "$work/before/text.ENG" "$game/Text/text.ENG" || fail "text.ENG verändert"

# --install-dir and diff --against with "ä" in both names.
mkdir -p "$other"
cp -R "$demo/Text" "$other/Text"
run --install-dir 'C:\Spiele Bär' diff GER --against 'C:\Spiele Bär 2'
[ "$status" = 0 ] || fail "diff: $(cat "$work/err")"
[ "$(tr -d '\r' <"$work/out" | grep -c .)" = 2 ] || fail "diff gibt nicht genau eine Änderung: $(cat "$work/out")"
grep -q "Eine Taste drücken bitte" "$work/out" || fail "diff ohne den geänderten Text"

# A folder that does not exist: the error names it, in UTF-8.
run --install-dir 'C:\Spiele Müller' export GER
[ "$status" = 1 ] || fail "ein fehlender Ordner wurde angenommen (Status $status)"
grep -q 'Spiele Müller' "$work/err" || fail "die Meldung nennt den Ordner nicht in UTF-8: $(cat "$work/err")"
echo "vorlix-cli.exe unter Wine: in Ordnung"

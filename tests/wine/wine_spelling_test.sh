#!/bin/sh
# The spelling check of the Windows package under Wine, with no Linux
# dictionary reachable: the zip unpacked on C:, the game copied to C:, and
# the prefix's drive Z: (the Linux file system, /usr/share/hunspell with it)
# taken away while vorlix-cli.exe runs. It finds the bundled de_DE for GER
# and the bundled pl_PL (ISO-8859-2) for a Polish text in Windows-1250 and
# shows the wrong word and its suggestion right; without its dictionaries
# folder it finds none and says where it looked. vorlix.exe from the zip
# underlines an unknown word with the bundled de_DE (wine_window_spelling_test.sh).
#
# usage: wine_spelling_test.sh BUILD_DIR DEMO_GAME_DIR
# Builds the packages first (scripts/package-windows.sh BUILD_DIR).
# WINEPREFIX names the prefix. Exits 77 (skipped) when Wine is missing.
set -eu

command -v wine >/dev/null 2>&1 || { echo "SKIP: wine fehlt"; exit 77; }
[ $# -eq 2 ] || { echo "Aufruf: $0 BUILD_DIR DEMO_GAME_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1") demo=$(realpath "$2")
: "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
. "$here/../../scripts/wine.sh"
work=$(mktemp -d)
zdrive="$WINEPREFIX/dosdevices/z:"
restore_z() { [ -e "$work/z:" ] || [ -L "$work/z:" ] && mv "$work/z:" "$zdrive"; return 0; }
trap 'wine_stop; restore_z; rm -rf "$work" "$cfolder"' EXIT
cfolder=""
wine_start
fail() { echo "FAIL: $*" >&2; exit 1; }

"$here/../../scripts/package-windows.sh" "$build" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log" >&2; fail "package-windows.sh"; }
zip=$(ls "$build"/package/vorlix-*-windows-x64.zip)

cfolder=$(winepath -u 'C:\Vorlix Rechtschreibung' 2>/dev/null)
rm -rf "$cfolder"
mkdir -p "$cfolder"
(cd "$cfolder" && cmake -E tar xf "$zip")
[ -s "$cfolder/Vorlix/dictionaries/de_DE.dic" ] && [ -s "$cfolder/Vorlix/dictionaries/pl_PL.aff" ] ||
  fail "die Wörterbücher fehlen im Zip"
for p in hunspell-de-de hunspell-pl hunspell-ru hunspell-fr-classical; do
  [ -s "$cfolder/Vorlix/Lizenzen/$p-copyright.txt" ] || fail "Lizenz von $p fehlt im Zip"
done
cp -R "$demo" "$cfolder/Spiel"
# A Polish language in Windows-1250: "Wyscig" lacks its ś, "ściga" has it
# (9C in Windows-1250, B6 in ISO-8859-2), as do ę and ł.
text='Wyscig \234ciga zwyci\352zc\352 na \263odzi'
t="$cfolder/Spiel/Text"
printf '\004\000\000\000a\000' >"$work/dbg"
printf "\\004\\000\\000\\000$text\\000" >"$t/text.POL"
{ printf '\004\000\000\000'
  printf "$text" | od -An -v -tx1 | tr -s ' ' '\n' | grep . | while read -r b; do printf "\\$(printf %o "0x$b")\\000"; done
  printf '\000\000'
} >"$t/unicodeText.POL"
mkdir "$cfolder/Polnisch" "$cfolder/Polnisch/Text"
mv "$work/dbg" "$cfolder/Polnisch/Text/text.dbg"
mv "$t/text.POL" "$t/unicodeText.POL" "$cfolder/Polnisch/Text/"

cli='C:\Vorlix Rechtschreibung\Vorlix\vorlix-cli.exe'
wine_stop
mv "$zdrive" "$work/z:"
wine_start
wine cmd /c 'if exist Z:\usr\share\hunspell\de_DE.dic (exit 1) else (exit 0)' ||
  fail "Z: ist noch erreichbar"

status=0
wine "$cli" --install-dir 'C:\Vorlix Rechtschreibung\Spiel' check GER --spelling >"$work/ger.out" 2>"$work/ger.err" ||
  status=$?
[ "$status" = 0 ] || fail "check GER --spelling: Status $status: $(cat "$work/ger.err")"
grep -q 'Rechtschreibung mit de_DE (GER)' "$work/ger.out" || fail "kein de_DE: $(cat "$work/ger.out")"
grep -q '"Zurueck" unbekannt; Vorschläge: Zurück' "$work/ger.out" || fail "kein Zurueck: $(cat "$work/ger.out")"

status=0
wine "$cli" --install-dir 'C:\Vorlix Rechtschreibung\Polnisch' --codepage 1250 check POL --spelling \
  >"$work/pol.out" 2>"$work/pol.err" || status=$?
[ "$status" = 0 ] || fail "check POL --spelling: Status $status: $(cat "$work/pol.err")"
tr -d '\r' <"$work/pol.out" >"$work/pol.txt"
grep -qx 'POL 0 a: "Wyscig" unbekannt; Vorschläge: Wyścig.*' "$work/pol.txt" || fail "Polnisch: $(cat "$work/pol.txt")"
[ "$(grep -c unbekannt "$work/pol.txt")" = 1 ] || fail "Polnisch: mehr als ein Wort unbekannt: $(cat "$work/pol.txt")"

# The editor from the zip: "Zurueck" underlined red in its memo.
if [ -f "$cfolder/Vorlix/vorlix.exe" ]; then
  mkdir -p "$build/screenshots"
  wine_stop
  status=0
  "$here/wine_window_spelling_test.sh" GER 'C:\Vorlix Rechtschreibung\Vorlix\vorlix.exe' \
    'C:\Vorlix Rechtschreibung\Spiel' "$build/screenshots/wine-spelling.png" || status=$?
  [ "$status" = 0 ] || [ "$status" = 77 ] || fail "das Fenster unterstreicht nicht"
  "$here/wine_window_spelling_test.sh" POL 'C:\Vorlix Rechtschreibung\Vorlix\vorlix.exe' \
    'C:\Vorlix Rechtschreibung\Polnisch' "$build/screenshots/wine-spelling-pl.png" || status=$?
  [ "$status" = 0 ] || [ "$status" = 77 ] || fail "das Fenster unterstreicht nicht richtig (Polnisch)"
  wine_start
fi

mv "$cfolder/Vorlix/dictionaries" "$cfolder/Vorlix/weg"
status=0
wine "$cli" --install-dir 'C:\Vorlix Rechtschreibung\Spiel' check GER --spelling >"$work/none.out" 2>"$work/none.err" ||
  status=$?
[ "$status" = 1 ] || fail "ohne Wörterbücher: Status $status"
grep -q 'Kein Wörterbuch für GER (de_DE) gefunden; gesucht in C:\\Vorlix Rechtschreibung\\Vorlix\\dictionaries' \
  "$work/none.err" || fail "ohne Wörterbücher: $(cat "$work/none.err")"
mv "$cfolder/Vorlix/weg" "$cfolder/Vorlix/dictionaries"
cat "$work/ger.out" "$work/pol.txt" "$work/none.err"
echo "Rechtschreibung unter Wine ohne Linux-Wörterbücher: in Ordnung"

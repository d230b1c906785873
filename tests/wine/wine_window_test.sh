#!/bin/sh
# vorlix.exe under Wine in a real X server. Without the game registered the
# "Fehler" box comes and the program ends with it. With a copy of the demo
# game registered in the registry's 32-bit view, in a folder whose name holds
# "ä": the window is found by its title, a language is opened by real clicks,
# a text is edited and saved, and the game's files are the witness. The
# single-line edit boxes are read by their pixels: each shows its text
# ("Suchbegriff" at the start, the key typed into the quick jump).
# Screenshots of both go to SCREENSHOT_DIR. The editor starts in a folder on
# drive C:, as the Start menu, Explorer and the installer start it, not in the
# shell's folder on Z:. Last, with "Tahoma" standing for a maths face whose
# glyph boxes are far taller than its lines, the search box still shows its
# text. The letters are drawn whole, the button "Öffnen" read by its pixels.
#
# usage: wine_window_test.sh VORLIX.EXE DEMO_GAME_DIR SCREENSHOT_DIR
# WINEPREFIX names the prefix (its registry is changed and restored).
# Exits 77 (skipped) when Wine, Xvfb or the X tools are missing.
set -eu

if [ "${1:-}" != "--inside" ]; then
  for tool in wine Xvfb xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
  done
  [ $# -eq 3 ] || { echo "Aufruf: $0 VORLIX.EXE DEMO_GAME_DIR SCREENSHOT_DIR" >&2; exit 2; }
  : "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
  mkdir -p "$3"
  editor=$1
  # A Linux path stays valid when the current folder changes to C:.
  [ -f "$editor" ] && editor="$(cd "$(dirname "$editor")" && pwd)/$(basename "$editor")"
  . "$(dirname "$0")/../support/xvfb.sh"
  status=0
  xvfb_run "$0" --inside "$editor" "$(cd "$2" && pwd)" "$(cd "$3" && pwd)" || status=$?
  exit $status
fi

editor=$2 demo=$3 shots=$4
. "$(dirname "$0")/../../scripts/wine.sh"
. "$(dirname "$0")/game.sh"
. "$(dirname "$0")/../support/xwindow.sh"
export LANG=C.UTF-8
game="$WINEPREFIX/drive_c/Spiele Bär"
work=$(mktemp -d)
pid=""

replacement='HKCU\Software\Wine\Fonts\Replacements'
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  forget_game
  wine reg delete "$replacement" /v Tahoma /f >/dev/null 2>&1 || true
  wine_stop
  rm -rf "$game" "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  import -window root "$work/fail.png" 2>/dev/null && cp "$work/fail.png" "$shots/wine-failure.png"
  exit 1
}
# The window with exactly this title, within 60 s (Wine starts slowly).
find_window() {
  window_named "$1"
}
# Clicks at x,y of the window's client area.
click() {
  xdotool mousemove --window "$wid" $(($1 + dx)) $(($2 + dy)) click 1
  sleep 0.7
}

# A Wine server left running by an earlier test started its desktop without
# this X display, and windows of new programs would go nowhere: a fresh one
# here.
wine_start
forget_game
rm -rf "$game"
cp -R "$demo" "$game"
cp "$game/Text/"* "$work/"
cd "$WINEPREFIX/drive_c"

# 1. No game registered: the "Fehler" box, and the program ends with its OK.
wine "$editor" &
pid=$!
box=$(find_window '^Fehler$') || true
[ -n "$box" ] || fail "keine Fehler-Meldung ohne Spiel"
sleep 1
import -window "$box" "$shots/wine-no-game.png" || fail "kein Bildschirmfoto der Meldung"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
kill -0 "$pid" 2>/dev/null && fail "das Programm lief nach der Fehler-Meldung weiter"
pid=""

# 2. The game in the 32-bit view: found without --install-dir.
register_game 32 'C:\Spiele Bär'
# Starts the editor; $wid is its window, empty when none came. Seen once in a
# fresh prefix on a CI machine, not reproduced since: the window never came.
# Then it says what there was and starts the editor once more.
start_editor() {
  for attempt in 1 2; do
    wine "$editor" 2>"$work/wine.err" &
    pid=$!
    wid=$(find_window '^Vorlix \.:\. BETA 2$') || true
    { [ -n "$wid" ] || [ "$attempt" = 2 ]; } && return 0
    echo "WARNUNG: kein Fenster nach 60 s; Programm läuft: $(kill -0 "$pid" 2>/dev/null && echo ja || echo nein)"
    echo "Fenster: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    echo "Wine: $(tail -n 20 "$work/wine.err")"
    kill "$pid" 2>/dev/null || true
    wine_start
  done
}
start_editor
[ -n "$wid" ] || fail "kein Fenster mit dem Titel \"Vorlix .:. BETA 2\""
sleep 2
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "Fenster $wid: ${WIDTH}x$HEIGHT"
# The X window may include a frame Wine draws itself; the client area is
# 368 x 312 at its bottom, centred.
dx=$(((WIDTH - 368) / 2))
dy=$((HEIGHT - 312 - dx))
[ "$dx" -ge 0 ] && [ "$dy" -ge 0 ] || fail "Fenster ${WIDTH}x$HEIGHT kleiner als 368x312"

# Fails unless the inside of an edit box (x y width height in the client
# area, without its frame) holds ink: at least 2 % of its pixels darker than
# 60 % grey. A box drawn without its text is one flat colour.
has_text() {
  ink=$(import -window "$wid" -crop "$3x$4+$(($1 + dx))+$(($2 + dy))" +repage png:- |
        convert png:- -colorspace Gray -threshold 60% -format '%[fx:int(1000*(1-mean))]' info:)
  [ "${ink:-0}" -ge 20 ] || {
    import -window "$wid" "$shots/wine-empty-edit.png" 2>/dev/null || true
    fail "$5 zeigt keinen Text (Tinte $ink Promille; Bild: wine-empty-edit.png)"
  }
}
has_text 163 221 91 15 'txtSearch ("Suchbegriff")'

# Letters drawn whole: the top row of "Öffnen" (below the dots of the Ö)
# holds three strokes, the top of the O and the hooks of both f. Drawn from
# Tahoma's 11-pixel bitmaps in the box of its outlines, the f lose that row
# and read as t ("Öttnen"): one stroke there, and lone pixels of the stems.
import -window "$wid" -crop "88x25+$((120 + dx))+$((24 + dy))" +repage "$shots/wine-oeffnen.png"
# Inside the dotted focus frame that the button may have.
strokes=$(convert "$shots/wine-oeffnen.png" -crop 78x17+5+3 +repage -colorspace Gray -threshold 60% -negate -depth 8 txt:- |
  awk -F'[,: ]+' '/^[0-9]/ { if ($0 ~ /#FFFFFF|white/) ink[$2 "," $1] = 1 }
    END {
      for (y = 0; y < 17; y++) {
        n = 0; for (x = 0; x < 78; x++) n += ink[y "," x]
        if (n < 3) continue   # empty, or the two dots of the Ö
        runs = 0; len = 0
        for (x = 0; x <= 78; x++) if (ink[y "," x]) len++; else { if (len >= 2) runs++; len = 0 }
        print runs; exit
      }
      print 0
    }')
[ "$strokes" -ge 3 ] || fail "\"Öffnen\" mit abgeschnittenen Buchstaben ($strokes Striche oben; Bild: wine-oeffnen.png)"

grab "137x173+$((8 + dx))+$((96 + dy))" "$work/list-before.rgb"

# GER in cmbLang (the second language), then "Öffnen".
click 60 34
xdotool key Down Return
sleep 0.7
click 164 36
sleep 1
grab "137x173+$((8 + dx))+$((96 + dy))" "$work/list-after.rgb"
cmp -s "$work/list-before.rgb" "$work/list-after.rgb" && fail "die Schlüsselliste blieb leer"

# Jump to SPLASH_PRESS_KEY through txtQuick, replace its text in memText,
# "Übernehmen", "Speichern", OK on the warning and on "Speichern OK.".
click 70 82
xdotool type --delay 40 SPLASH_PRESS_KEY
sleep 1
has_text 11 75 131 15 'txtQuick (SPLASH_PRESS_KEY getippt)'
click 250 110
xdotool key ctrl+a
xdotool type --delay 40 'Los geht es'
sleep 0.5
click 208 180
click 308 180
warning=$(find_window '^Warnung!$') || true
[ -n "$warning" ] || fail "keine Warnung vor dem Speichern"
xdotool windowactivate --sync "$warning" 2>/dev/null || true
xdotool key Return
info=$(find_window '^Info$') || true
[ -n "$info" ] || fail "kein \"Speichern OK.\""
xdotool windowactivate --sync "$info" 2>/dev/null || true
xdotool key Return
# Wine repaints what the box covered only once it is gone; give it time.
sleep 3
import -window "$wid" "$shots/wine-window.png" || fail "kein Bildschirmfoto des Fensters"

# The witness: the new text in both files of GER, the other files unchanged.
grep -qF 'Los geht es' "$game/Text/text.GER" || fail "text.GER ohne den neuen Text"
grep -q 'Beliebige Taste' "$game/Text/text.GER" && fail "text.GER hat noch den alten Text"
od -An -tx1 "$game/Text/unicodeText.GER" | tr -d ' \n' |
  grep -q "$(printf 'Los geht es' | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n')" ||
  fail "unicodeText.GER ohne den neuen Text"
for f in text.ENG unicodeText.ENG text.dbg; do
  cmp -s "$work/$f" "$game/Text/$f" || fail "$f verändert"
done
# 3. "Tahoma" standing for a maths face, whose glyph boxes are four times as
# tall as its lines: the search box still shows "Suchbegriff".
# The Wine server keeps running: killed, it could lose the game's registry
# entry, which it saves only now and then. Each new program reads the
# replacement when it starts.
kill "$pid" 2>/dev/null || true
while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
wine reg add "$replacement" /v Tahoma /d 'DejaVu Math TeX Gyre' /f >/dev/null 2>&1
start_editor
[ -n "$wid" ] || fail "kein Fenster, Tahoma durch DejaVu Math TeX Gyre ersetzt"
sleep 2
has_text 163 221 91 15 'txtSearch ("Suchbegriff", Tahoma durch DejaVu Math TeX Gyre ersetzt)'
import -window "$wid" "$shots/wine-window-maths-face.png" || fail "kein Bildschirmfoto des Fensters"
echo "vorlix.exe unter Wine: in Ordnung"

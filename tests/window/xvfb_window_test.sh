#!/bin/sh
# The built editor in a real X server: found by its title, measured, a
# language opened by real clicks and keys, the group boxes' frames and the
# link's blue read from the screen's pixels, the selection kept against
# Ctrl+click and a click below the rows, Enter searching right after a
# message box closed, Enter pressing the focused button, a file another
# program writes while the save's warning is up asked about again, and a
# screenshot taken (SCREENSHOT.png, and frames.png beside it: the two group
# boxes enlarged).
#
# usage: xvfb_window_test.sh EDITOR DEMO_GAME_DIR SCREENSHOT.png
# Exits 77 (skipped) when Xvfb or the X tools are not installed.
set -eu

if [ "${1:-}" != "--inside" ]; then
  for tool in Xvfb xdotool import convert od; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
  done
  [ $# -eq 3 ] || { echo "Aufruf: $0 EDITOR DEMO_GAME_DIR SCREENSHOT.png" >&2; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # A copy: the demo in the build tree stays as built.
  cp -R "$2" "$work/game"
  status=0
  . "$(dirname "$0")/../support/xvfb.sh"
  xvfb_run "$0" --inside "$1" "$work/game" "$3" "$work" || status=$?
  exit $status
fi

editor=$2 game=$3 shot=$4 work=$5
. "$(dirname "$0")/../support/xwindow.sh"
fail() {
  echo "FAIL: $*" >&2
  for p in ${pid:-} ${other:-}; do kill "$p" 2>/dev/null || true; done
  exit 1
}

# Starts the editor on the game folder $1 and waits for its window: pid, wid.
start() {
  QT_QPA_PLATFORM=xcb "$editor" --install-dir "$1" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlix \.:\. BETA 2$' | head -n 1) || fail "kein Fenster"
  [ -n "$wid" ] || fail "kein Fenster"
}

start "$game"

eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 368 ] && [ "$HEIGHT" = 312 ] || fail "Größe ${WIDTH}x$HEIGHT statt 368x312"
echo "Fenster $wid: ${WIDTH}x$HEIGHT bei $X,$Y"

# The pixels of a rectangle (WxH+X+Y), one "r g b" line each, row by row.
pixels() { import -window "$wid" -crop "$1" +repage -depth 8 rgb:- | od -An -v -tu1 -w3; }
sleep 1
grab 137x173+8+96 "$work/list-before.rgb"

# Choose GER in cmbLang (grpRead 8,8 + 16,16), then press "Öffnen" (+112,16).
xdotool mousemove --window "$wid" 60 34 click 1
sleep 0.5
xdotool key Down Return
sleep 0.5
xdotool mousemove --window "$wid" 164 36 click 1
sleep 1
grab 137x173+8+96 "$work/list-after.rgb"
cmp -s "$work/list-before.rgb" "$work/list-after.rgb" && fail "die Schlüsselliste blieb leer"

# Jump to an entry by typing its key into txtQuick (8,72).
xdotool mousemove --window "$wid" 70 82 click 1
xdotool type --delay 30 CAREER_INTRO
sleep 1
xdotool mousemove --window "$wid" 0 0
sleep 0.5

# The group boxes as the platform draws them: the frame's top edge runs
# through the middle of the caption, above every control of the box.
# frame NAME LEFT TOP WIDTH HEIGHT COLUMN CONTROLS_TOP: COLUMN lies right of the box's controls.
background=$(pixels 1x1+340+30)
frame() {
  name=$1 left=$2 top=$3 width=$4 height=$5 column=$6 controls=$7
  edge=$(pixels "1x$height+$column+$top" | awk -v bg="$background" '$0 != bg { print NR - 1; exit }')
  [ -n "$edge" ] || fail "$name: kein Rahmen"
  echo "$name: obere Rahmenkante $edge px unter der Oberkante"
  [ "$edge" -lt $((controls - 2)) ] || fail "$name: die Rahmenkante ($edge) liegt nicht über den Bedienelementen ($controls)"
  # No second edge down the column: from below the top edge to above the bottom one, one colour.
  pixels "1x$((height - edge - 7))+$column+$((top + edge + 3))" | sort -u | awk 'END { exit NR != 1 }' ||
    fail "$name: eine zweite Linie im Rahmen"
  # The caption's ink lies above and below the edge.
  pixels "70x14+$((left + 8))+$top" | awk -v bg="$background" -v edge="$edge" '
    $0 != bg { row = int((NR - 1) / 70); if (row < edge) above = 1; if (row > edge + 1) below = 1 }
    END { exit !(above && below) }' || fail "$name: die Rahmenkante läuft nicht durch die Beschriftung"
}
frame grpRead 8 8 305 49 305 16
frame grpSearch 152 200 209 49 357 16

# Label2 (160,272, 192x17): every pixel of its ink is blue.
pixels 192x17+160+272 | awk -v bg="$background" '
  BEGIN { split(bg, b, " ") }
  { away = ($1 > b[1] ? $1 - b[1] : b[1] - $1) + ($2 > b[2] ? $2 - b[2] : b[2] - $2) + ($3 > b[3] ? $3 - b[3] : b[3] - $3)
    if (away < 150) next
    ink++
    if ($3 > $1 + 60 && $3 > $2 + 60) blue++ }
  END { printf "Label2: %d Tintenpixel, davon %d blau\n", ink, blue; exit !(ink > 20 && blue == ink) }' ||
  fail "Label2 ist nicht blau"

mkdir -p "$(dirname "$shot")"
import -window "$wid" "$shot" || fail "kein Bildschirmfoto"
echo "Bildschirmfoto: $shot"
frames="$(dirname "$shot")/frames.png"
import -window "$wid" -crop 360x248+4+4 +repage png:- | convert - -sample 200% "$frames" || fail "kein Bild der Rahmen"
echo "Rahmen: $frames"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# A short list of two rows, made here byte by byte: keys A and B, texts a and b.
mkdir -p "$work/short/Text"
printf '\010\000\000\000\012\000\000\000A\000B\000' >"$work/short/Text/text.dbg"
printf '\010\000\000\000\012\000\000\000a\000b\000' >"$work/short/Text/text.ENG"
printf '\010\000\000\000\014\000\000\000a\000\000\000b\000\000\000' >"$work/short/Text/unicodeText.ENG"
start "$work/short"
sleep 1
xdotool mousemove --window "$wid" 164 36 click 1
sleep 0.5

# Once a row is selected the user cannot unselect it.
xdotool mousemove --window "$wid" 40 116
sleep 0.3
grab 137x173+8+96 "$work/none.rgb"
xdotool click 1
sleep 0.5
grab 137x173+8+96 "$work/selected.rgb"
cmp -s "$work/none.rgb" "$work/selected.rgb" && fail "die gewählte Zeile ist nicht zu sehen"
xdotool keydown ctrl click 1 keyup ctrl
sleep 0.5
grab 137x173+8+96 "$work/ctrl-click.rgb"
cmp -s "$work/selected.rgb" "$work/ctrl-click.rgb" || fail "Strg+Klick hob die Auswahl auf"
xdotool click 1
xdotool mousemove --window "$wid" 40 220
sleep 0.3
grab 137x173+8+96 "$work/below-before.rgb"
cmp -s "$work/selected.rgb" "$work/below-before.rgb" || fail "die Zeile ist nicht wieder gewählt"
xdotool click 1
sleep 0.5
grab 137x173+8+96 "$work/below.rgb"
cmp -s "$work/below-before.rgb" "$work/below.rgb" || fail "ein Klick unter die letzte Zeile hob die Auswahl auf"

# Enter in txtSearch (grpSearch 152,200 + 8,18) presses "Go!", also when
# the click into it is what activates the window (here, with no window
# manager, the focus then comes with the activation), and right after the
# "Suche" box closed and gave the focus back. Another window is active first.
QT_QPA_PLATFORM=xcb "$editor" --install-dir "$work/short" &
other=$!
owid=
for _ in $(seq 40); do
  owid=$(xdotool search --onlyvisible --name '^Vorlix \.:\. BETA 2$' | grep -vx "$wid" | head -n 1)
  [ -n "$owid" ] && break
  sleep 0.5
done
[ -n "$owid" ] || fail "kein zweites Fenster"
xdotool windowmove "$owid" 420 250
sleep 0.5
xdotool mousemove --window "$owid" 60 150 click 1
sleep 0.5
suche() { timeout 5 xdotool search --sync --onlyvisible --name '^Suche$' >/dev/null; }
xdotool mousemove --window "$wid" 208 228 click 1
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 30 nirgends
xdotool key Return
suche || fail "Enter in txtSearch suchte nicht"
kill "$other"
wait "$other" 2>/dev/null || true
other=
xdotool key Return
sleep 1
xdotool search --onlyvisible --name '^Suche$' >/dev/null && fail "das Suche-Fenster blieb offen"
xdotool key Return
suche || fail "Enter gleich nach dem Schließen des Suche-Fensters suchte nicht"
xdotool key Return
sleep 0.5
kill "$pid"
wait "$pid" 2>/dev/null || true

# Enter presses the button that has the focus, and a file another program
# writes while the save's warning is up is asked about before it is replaced.
# Entry A ("a") shown, "Z" typed at its end; Tab twice from the memo reaches
# "Übernehmen" (the controls of grpRead are disabled or before it), Enter
# applies; the disabled button hands the focus on to "Speichern", and Enter
# there brings the warning.
start "$work/short"
sleep 1
xdotool mousemove --window "$wid" 164 36 click 1
sleep 0.5
xdotool mousemove --window "$wid" 40 103 click 1
sleep 0.3
xdotool mousemove --window "$wid" 300 150 click 1
xdotool type --delay 30 Z
xdotool key Tab Tab Return
sleep 0.5
xdotool key Return
box=$(timeout 5 xdotool search --sync --onlyvisible --name '^Warnung!$' | head -n 1) ||
  fail "Enter auf dem Knopf mit dem Fokus drückte ihn nicht"
[ -n "$box" ] || fail "Enter auf dem Knopf mit dem Fokus drückte ihn nicht"

# Meanwhile another program writes text.ENG: texts a and "ihr b".
printf '\010\000\000\000\012\000\000\000a\000ihr b\000' >"$work/theirs"
cp "$work/theirs" "$work/short/Text/text.ENG"
xdotool key Return
sleep 1
asked=$(xdotool search --onlyvisible --name '^Warnung!$' | grep -vx "$box" | head -n 1)
[ -n "$asked" ] || fail "die Änderung während der Warnung wurde nicht erfragt"
xdotool key Return
sleep 1
xdotool search --onlyvisible --name '^(Warnung!|Info)$' >/dev/null && fail "nach Nein blieb ein Fenster offen oder es wurde gespeichert"
cmp -s "$work/theirs" "$work/short/Text/text.ENG" || fail "Nein schrieb über die Datei des anderen Programms"
ls "$work/short/Text" | grep -q '^~vorlix' && fail "ein Zwischenstand blieb liegen"

# Saved after all ("Ja" to the question, OK to the warning): the text applied by Enter.
xdotool mousemove --window "$wid" 308 180 click 1
timeout 5 xdotool search --sync --onlyvisible --name '^Warnung!$' >/dev/null || fail "keine Frage vor dem Überschreiben"
xdotool key alt+j
sleep 0.5
timeout 5 xdotool search --sync --onlyvisible --name '^Warnung!$' >/dev/null || fail "keine Warnung"
xdotool key Return
timeout 5 xdotool search --sync --onlyvisible --name '^Info$' >/dev/null || fail "kein Speichern OK."
xdotool key Return
printf '\010\000\000\000\013\000\000\000aZ\000b\000' | cmp -s - "$work/short/Text/text.ENG" ||
  fail "gespeichert ist nicht der mit Enter übernommene Text"
echo "Enter auf Knöpfen, Frage vor dem Überschreiben: gut"
kill "$pid"
wait "$pid" 2>/dev/null || true

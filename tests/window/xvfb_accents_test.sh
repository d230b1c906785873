#!/bin/sh
# The editor in a real X server gives accented capitals the room they need:
# in memText the ink of a second line (Polish, Czech and Hungarian capitals
# from Windows-1250, Cyrillic Й and Ё from Windows-1251) lies in rows of its
# own, apart from the first line's ink, descenders included; and the message
# box of a search shows the accents of its term whole, in as many rows as
# memText does. The memo of both lines and
# the box go enlarged into PICTURE_DIR (accents-memo-1250.png,
# accents-memo-1251.png, accents-message.png).
#
# usage: xvfb_accents_test.sh EDITOR PICTURE_DIR
# Exits 77 (skipped) when Xvfb or the X tools are not installed.
set -eu

if [ "${1:-}" != "--inside" ]; then
  for tool in Xvfb xdotool import convert od; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
  done
  [ $# -eq 2 ] || { echo "Aufruf: $0 EDITOR PICTURE_DIR" >&2; exit 2; }
  mkdir -p "$2"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  status=0
  . "$(dirname "$0")/../support/xvfb.sh"
  xvfb_run "$0" --inside "$1" "$(cd "$2" && pwd)" "$work" || status=$?
  exit $status
fi

editor=$2 pictures=$3 work=$4
. "$(dirname "$0")/../support/xwindow.sh"
. "$(dirname "$0")/../support/accents.sh"
pid=""
fail() {
  echo "FAIL: $*" >&2
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  exit 1
}

# memText inside its frame and left of its scroll bar.
memo=185x81+156+76

# The games' language is ACC, a code no dictionary spells: the window would
# underline the words it does not know once its dictionary has loaded (on a
# thread, at no fixed moment), and an underline is no accent.
# Entries: the first line alone, the second alone (below an empty line), both.
# 1250: "ŁÓDŹ gją" and "ŚCIEŻKA ŃĆ ČŘŮ ŐŰ".
line1='\243\323D\217 gj\271' line2='\214CIE\257KA \321\306 \310\330\331 \325\333'
accent_game "$work/pl" ACC "$line1" "\\r\\n$line2" "$line1\\r\\n$line2"
# 1251: "ДУГА руд" and "ЙЁ ЁЛКИ ЙОД".
line1='\304\323\303\300 \360\363\344' line2='\311\250 \250\313\312\310 \311\316\304'
accent_game "$work/ru" ACC "$line1" "\\r\\n$line2" "$line1\\r\\n$line2"

# lines GAME CODEPAGE: opens the game, grabs memText for each entry
# ($work/CODEPAGE-N.rgb) and checks that the two lines' ink keeps apart.
lines() {
  QT_QPA_PLATFORM=xcb LC_ALL= LC_CTYPE= LANG=C.UTF-8 "$editor" --install-dir "$1" --codepage "$2" &
  pid=$!
  wid=$(window_named '^Vorlix \.:\. BETA 2$' 20) || fail "kein Fenster"
  [ -n "$wid" ] || fail "kein Fenster"
  sleep 1
  xdotool mousemove --window "$wid" 164 36 click 1  # Öffnen
  sleep 1
  for n in 0 1 2; do
    xdotool mousemove --window "$wid" 30 $((102 + 13 * n)) click 1
    sleep 0.5
    xdotool mousemove --window "$wid" 0 0
    sleep 0.5
    grab "$memo" "$work/$2-$n.rgb" || fail "kein Bild von memText"
  done
  convert -size 185x81 -depth 8 "rgb:$work/$2-2.rgb" -scale 400% "$pictures/accents-memo-$2.png"
  first=$(ink_rows "$work/$2-0.rgb" 185) second=$(ink_rows "$work/$2-1.rgb" 185)
  [ -n "$first" ] && [ -n "$second" ] || fail "$2: memText zeigt keinen Text"
  rows_apart "$first" "$second" ||
    fail "$2: die zweite Zeile reicht in die erste (Zeilen $(echo $first) und $(echo $second))"
}

lines "$work/pl" 1250
kill "$pid"; wait "$pid" 2>/dev/null || true

# The message box of a search for "ŚĆŻ" against one for "SCZ": the rows in
# which they differ are the accents, as many as memText shows between the
# same letters. The term is copied from memText into txtSearch: letters
# xdotool types beyond the keyboard's go through a key it remaps for the
# moment, which a busy program may read after the moment has passed.
accent_game "$work/box" ACC '\214\306\257' 'SCZ' 'x'
click() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
  sleep 0.5
}
# searched N OUT [keep]: entry N's text searched for from the last entry on;
# the box that nothing was found grabbed, then closed.
searched() {
  click 30 $((102 + 13 * $1))
  click 250 100  # memText
  xdotool key ctrl+a
  sleep 0.3
  xdotool key ctrl+c
  sleep 0.3
  click 30 $((102 + 13 * 2))
  click 208 228  # txtSearch
  xdotool key ctrl+a
  sleep 0.3
  xdotool key ctrl+v
  sleep 0.3
  xdotool key Return
  box=$(window_named '^Suche$' 20) || fail "keine Meldung"
  # The pointer on the box's icon, off its button (and keys go where it is).
  xdotool mousemove --window "$box" 20 20
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$box")"
  echo "${WIDTH}x$HEIGHT" >"$2.size"
  import -window "$box" -depth 8 "rgb:$2" || fail "kein Bild der Meldung"
  [ "${3:-}" = keep ] && convert -size "${WIDTH}x$HEIGHT" -depth 8 "rgb:$2" -scale 400% "$pictures/accents-message.png"
  xdotool key Return
  sleep 0.5
  click 200 262  # Label1, which does nothing: the window is active again
}
QT_QPA_PLATFORM=xcb LC_ALL= LC_CTYPE= LANG=C.UTF-8 "$editor" --install-dir "$work/box" --codepage 1250 &
pid=$!
wid=$(window_named '^Vorlix \.:\. BETA 2$' 20) || fail "kein Fenster"
sleep 1
click 164 36  # Öffnen
for n in 0 1; do
  click 30 $((102 + 13 * n))
  xdotool mousemove --window "$wid" 0 0
  sleep 0.3
  grab "$memo" "$work/letters-$n.rgb" || fail "kein Bild von memText"
done
searched 0 "$work/accented.rgb" keep
searched 1 "$work/plain.rgb"
kill "$pid"; wait "$pid" 2>/dev/null || true
cmp -s "$work/accented.rgb.size" "$work/plain.rgb.size" || fail "die Meldungen sind verschieden groß"
memo_rows=$(differing_rows "$work/letters-0.rgb" "$work/letters-1.rgb" 185 | wc -l)
read -r size <"$work/plain.rgb.size"
# Only the box's top half, where the term's line stands, as under Wine.
half=$((${size#*x} / 2))
box_rows=$(differing_rows "$work/accented.rgb" "$work/plain.rgb" "${size%x*}" | awk -v h="$half" '$1 < h' | wc -l)
[ "$memo_rows" -gt 0 ] || fail "memText zeigt keine Akzente"
[ "$box_rows" = "$memo_rows" ] ||
  fail "die Meldung zeigt die Akzente von ŚĆŻ in $box_rows Pixelzeilen, memText in $memo_rows"
lines "$work/ru" 1251
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=
echo "Akzente über Großbuchstaben: jede Zeile in eigenen Pixelzeilen; Bilder in $pictures"

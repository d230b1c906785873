#!/bin/sh
# vorlix.exe under Wine in a real X server gives accented capitals the room
# they need, as xvfb_accents_test.sh checks on Linux: in memText the ink of a
# second line (Polish, Czech and Hungarian capitals in Windows-1250 from a
# Polish locale, Cyrillic Й and Ё in Windows-1251) lies in rows of its own,
# apart from the first line's ink; and the message box of a search shows the
# accents of its term in as many rows as memText. The memo of both lines and
# the box go enlarged into PICTURE_DIR (wine-accents-memo-1250.png,
# wine-accents-memo-1251.png, wine-accents-message.png).
#
# usage: wine_window_accents_test.sh VORLIX.EXE PICTURE_DIR
# WINEPREFIX names the prefix. Exits 77 (skipped) when Wine, Xvfb or the X
# tools are missing; fails without the locale pl_PL.UTF-8.
set -eu

if [ "${1:-}" != "--inside" ]; then
  for tool in wine Xvfb xdotool import convert od; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
  done
  [ $# -eq 2 ] || { echo "Aufruf: $0 VORLIX.EXE PICTURE_DIR" >&2; exit 2; }
  : "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
  locale -a | grep -qi '^pl_PL\.utf-\?8$' || { echo "FAIL: Locale pl_PL.UTF-8 fehlt (scripts/install-deps.sh)" >&2; exit 1; }
  mkdir -p "$2"
  editor="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  . "$(dirname "$0")/../support/xvfb.sh"
  status=0
  xvfb_run "$0" --inside "$editor" "$(cd "$2" && pwd)" || status=$?
  exit $status
fi

editor=$2 pictures=$3
. "$(dirname "$0")/../../scripts/wine.sh"
. "$(dirname "$0")/../support/xwindow.sh"
. "$(dirname "$0")/../support/accents.sh"
work=$(mktemp -d "$WINEPREFIX/drive_c/accents.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wine_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  import -window root "$pictures/wine-accents-failure.png" 2>/dev/null || true
  exit 1
}
windows_path() { printf 'C:%s' "${1#"$WINEPREFIX/drive_c"}" | tr / '\\'; }

line1='\243\323D\217 gj\271' line2='\214CIE\257KA \321\306 \310\330\331 \325\333'
accent_game "$work/pl" POL "$line1" "\\r\\n$line2" "$line1\\r\\n$line2"
line1='\304\323\303\300 \360\363\344' line2='\311\250 \250\313\312\310 \311\316\304'
accent_game "$work/ru" RUS "$line1" "\\r\\n$line2" "$line1\\r\\n$line2"
accent_game "$work/box" POL '\214\306\257' 'SCZ' 'x'

cd "$WINEPREFIX/drive_c"

# started LANG GAME [OPTION...]: the editor on GAME with POL or RUS opened;
# dx, dy: where its client area lies in the X window.
started() {
  locale=$1 dir=$2
  shift 2
  wine_start
  env -u LC_ALL -u LC_CTYPE LANG="$locale" wine "$editor" --install-dir "$(windows_path "$work/$dir")" "$@" &
  pid=$!
  wid=$(window_named '^Vorlix \.:\. BETA 2$') || true
  [ -n "$wid" ] || fail "kein Fenster ($locale $*)"
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  dx=$(((WIDTH - 368) / 2))
  dy=$((HEIGHT - 312 - dx))
  click 164 36  # Öffnen
}
click() {
  xdotool mousemove --window "$wid" $(($1 + dx)) $(($2 + dy)) click 1
  sleep 1
}
stop() {
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
  pid=""
}
# memo N OUT: entry N shown, memText inside its frame and left of its scroll bar grabbed.
memo() {
  click 30 $((102 + 13 * $1))
  xdotool mousemove --window "$wid" 0 0
  sleep 0.5
  grab "185x81+$((156 + dx))+$((76 + dy))" "$2" || fail "kein Bild von memText"
}

# lines CODEPAGE: the two lines' ink keeps apart.
lines() {
  for n in 0 1 2; do memo "$n" "$work/$1-$n.rgb"; done
  convert -size 185x81 -depth 8 "rgb:$work/$1-2.rgb" -scale 400% "$pictures/wine-accents-memo-$1.png"
  first=$(ink_rows "$work/$1-0.rgb" 185) second=$(ink_rows "$work/$1-1.rgb" 185)
  [ -n "$first" ] && [ -n "$second" ] || fail "$1: memText zeigt keinen Text"
  rows_apart "$first" "$second" ||
    fail "$1: die zweite Zeile reicht in die erste (Zeilen $(echo $first) und $(echo $second))"
}

started pl_PL.UTF-8 pl
lines 1250
stop
started C.UTF-8 ru --codepage 1251
lines 1251
stop

# searched N OUT: the text of entry N copied from memText into txtSearch (Wine
# takes no typed letters beyond its keyboard's), searched for from the last
# entry on; the message box that nothing was found grabbed, then closed.
searched() {
  click 30 $((102 + 13 * $1))
  click 250 100  # memText
  xdotool key ctrl+a
  sleep 0.5
  xdotool key ctrl+c
  sleep 0.5
  click 30 $((102 + 13 * 2))
  click 208 228  # txtSearch
  xdotool key ctrl+a
  sleep 0.5
  xdotool key ctrl+v
  sleep 0.5
  xdotool key Return
  box=$(window_named '^Suche$' 20) || true
  [ -n "$box" ] || fail "keine Meldung für Eintrag $1"
  # The pointer on the box's icon, off its button (and keys go where it is).
  xdotool mousemove --window "$box" 20 20
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$box")"
  echo "${WIDTH}x$HEIGHT" >"$2.size"
  import -window "$box" -depth 8 "rgb:$2" || fail "kein Bild der Meldung"
  xdotool key Return
  sleep 1
  click 200 262  # Label1, which does nothing: the window is active again
}
started pl_PL.UTF-8 box
memo 0 "$work/letters-0.rgb"
memo 1 "$work/letters-1.rgb"
searched 0 "$work/accented.rgb"
searched 1 "$work/plain.rgb"
stop
read -r size <"$work/plain.rgb.size"
convert -size "$size" -depth 8 "rgb:$work/accented.rgb" -scale 400% "$pictures/wine-accents-message.png"
cmp -s "$work/accented.rgb.size" "$work/plain.rgb.size" || fail "die Meldungen sind verschieden groß"
memo_rows=$(differing_rows "$work/letters-0.rgb" "$work/letters-1.rgb" 185 | wc -l)
# Only the box's top half, where the term's line stands: Qt's Windows style
# animates the frame of the default button below it.
half=$((${size#*x} / 2))
box_rows=$(differing_rows "$work/accented.rgb" "$work/plain.rgb" "${size%x*}" | awk -v h="$half" '$1 < h' | wc -l)
[ "$memo_rows" -gt 0 ] || fail "memText zeigt keine Akzente"
[ "$box_rows" = "$memo_rows" ] ||
  fail "die Meldung zeigt die Akzente von ŚĆŻ in $box_rows Pixelzeilen, memText in $memo_rows"
echo "vorlix.exe unter Wine: Akzente über Großbuchstaben in eigenen Pixelzeilen; Bilder in $pictures"

#!/bin/sh
# vorlix.exe under Wine in a real X server underlines an unknown word red,
# with the dictionary the package brings beside it. GER: started on the
# demo game, GER opened, the key PAUSE_BACK ("Zurueck") jumped to; the memo
# then holds red pixels, and for HELP_DAMAGE, whose words are all known,
# none. POL: started as a Polish user (Windows-1250) on a game whose one
# text is "Wyscig ściga zwycięzcę na łodzi": red under the first word only,
# so pl_PL (ISO-8859-2) is asked in its own encoding. Run by
# wine_spelling_test.sh with drive Z: (the Linux dictionaries) out of reach.
# The memo's picture goes to SCREENSHOT.
#
# usage: wine_window_spelling_test.sh GER|POL 'C:\...\vorlix.exe' 'C:\...\GAME' SCREENSHOT
# WINEPREFIX names the prefix. Exits 77 (skipped) when Xvfb or the X tools are missing.
set -eu

if [ "${1:-}" != "--inside" ]; then
  for tool in wine Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
  done
  [ $# -eq 4 ] || { echo "Aufruf: $0 GER|POL VORLIX.EXE SPIELORDNER BILD" >&2; exit 2; }
  here=$(cd "$(dirname "$0")" && pwd)
  . "$here/../support/xvfb.sh"
  status=0
  xvfb_run "$here/$(basename "$0")" --inside "$1" "$2" "$3" "$4" || status=$?
  exit $status
fi

mode=$2 editor=$3 game=$4 shot=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/wine.sh"
. "$here/../support/xwindow.sh"
export LANG=C.UTF-8
[ "$mode" = POL ] && export LANG=pl_PL.UTF-8
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wine_stop' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
click() {
  xdotool mousemove --window "$wid" $(($1 + dx)) $(($2 + dy)) click 1
  sleep 0.7
}
# Red pixels of the memo's inside (152,72 209x89 in the client area, its
# frame left out) from X pixels into it on.
red_in_memo() {
  import -window "$wid" -crop "$((190 - $2))x80+$((154 + $2 + dx))+$((74 + dy))" +repage "$1"
  convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '$1 > 170 && $2 < 110 && $3 < 110' | wc -l
}

wine_start
wine "$editor" "$game" 2>/dev/null &
pid=$!
wid=$(window_named '^Vorlix \.:\. BETA 2$') || fail "kein Fenster"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$wid")"
dx=$(((WIDTH - 368) / 2))
dy=$((HEIGHT - 312 - dx))
jump() {
  click 70 82
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  sleep 2
}
if [ "$mode" = GER ]; then
  # GER in cmbLang (the second language), then "Öffnen".
  click 60 34
  xdotool key Down Return
  sleep 0.7
  click 164 36
  sleep 1
  jump HELP_DAMAGE
  known=$(red_in_memo "$shot.known.png" 0)
  jump PAUSE_BACK
  unknown=$(red_in_memo "$shot" 0)
  rm -f "$shot.known.png"
  echo "rote Pixel: $unknown bei PAUSE_BACK (\"Zurueck\"), $known bei HELP_DAMAGE"
  [ "$known" -eq 0 ] || fail "rote Pixel in einem Text ohne unbekannte Wörter ($known)"
  [ "$unknown" -ge 5 ] || fail "\"Zurueck\" nicht rot unterstrichen ($unknown rote Pixel; Bild: $shot)"
else
  # POL, the one language, "Öffnen", its one entry.
  click 164 36
  sleep 1
  jump a
  first=$(red_in_memo "$shot" 0)
  rest=$(red_in_memo "$shot.rest.png" 45)
  rm -f "$shot.rest.png"
  red_in_memo "$shot" 0 >/dev/null
  echo "rote Pixel: $first im Memo, $rest hinter \"Wyscig\""
  [ "$first" -ge 5 ] || fail "\"Wyscig\" nicht rot unterstrichen ($first rote Pixel; Bild: $shot)"
  [ "$rest" -eq 0 ] || fail "mehr als \"Wyscig\" unterstrichen ($rest rote Pixel dahinter; Bild: $shot)"
fi

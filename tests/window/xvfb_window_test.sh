#!/bin/sh
# The built editor in a real X server: found by its title, measured, a
# language opened by real clicks and keys, and a screenshot taken.
#
# usage: xvfb_window_test.sh EDITOR DEMO_GAME_DIR SCREENSHOT.png
# Exits 77 (skipped) when Xvfb or the X tools are not installed.
set -eu

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
  done
  [ $# -eq 3 ] || { echo "Aufruf: $0 EDITOR DEMO_GAME_DIR SCREENSHOT.png" >&2; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # A copy: the demo in the build tree stays as built.
  cp -R "$2" "$work/game"
  status=0
  xvfb-run -a -s "-screen 0 800x600x24" "$0" --inside "$1" "$work/game" "$3" "$work" || status=$?
  exit $status
fi

editor=$2 game=$3 shot=$4 work=$5
fail() { echo "FAIL: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

QT_QPA_PLATFORM=xcb "$editor" --install-dir "$game" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlix \.:\. BETA 2$' | head -n 1) || fail "kein Fenster"
[ -n "$wid" ] || fail "kein Fenster"

eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 368 ] && [ "$HEIGHT" = 312 ] || fail "Größe ${WIDTH}x$HEIGHT statt 368x312"
echo "Fenster $wid: ${WIDTH}x$HEIGHT bei $X,$Y"

grab() { import -window "$wid" -crop "$1" +repage -depth 8 "rgb:$2"; }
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

mkdir -p "$(dirname "$shot")"
import -window "$wid" "$shot" || fail "kein Bildschirmfoto"
echo "Bildschirmfoto: $shot"
kill "$pid"
wait "$pid" 2>/dev/null || true

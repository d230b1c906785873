#!/bin/sh
# The editor in a real X server shows a Polish text in Windows-1250 by itself
# when the locale is Polish: its letters drawn on the screen are the same
# pixels as the same letters reached through another code page (Baltic
# 1257, chosen with --codepage), and differ from the Western letters
# Windows-1252 would give its bytes. A screenshot of the Polish window is
# kept (SCREENSHOT.png).
#
# usage: xvfb_codepage_test.sh EDITOR SCREENSHOT.png
# Exits 77 (skipped) when Xvfb or the X tools are not installed.
set -eu

if [ "${1:-}" != "--inside" ]; then
  for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
  done
  [ $# -eq 2 ] || { echo "Aufruf: $0 EDITOR SCREENSHOT.png" >&2; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  status=0
  . "$(dirname "$0")/../support/xvfb.sh"
  xvfb_run "$0" --inside "$1" "$2" "$work" || status=$?
  exit $status
fi

editor=$2 shot=$3 work=$4
. "$(dirname "$0")/../support/xwindow.sh"
fail() {
  echo "FAIL: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  exit 1
}

# A game of one entry, key K, whose text is the bytes $2 (octal escapes for printf).
game() {
  mkdir -p "$1/Text"
  printf '\004\000\000\000K\000' >"$1/Text/text.dbg"
  printf "\\004\\000\\000\\000$2\\000" >"$1/Text/text.POL"
}
# "Zażółć gęślą" in Windows-1250 and in Windows-1257.
game "$work/pl1250" 'Za\277\363\263\346 g\352\234l\271'
game "$work/pl1257" 'Za\375\363\371\343 g\346\372l\340'

# Starts the editor with the environment and options given, opens POL, shows
# its entry and grabs memText's pixels into $1.
shown() {
  out=$1
  shift
  env QT_QPA_PLATFORM=xcb "$@" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlix \.:\. BETA 2$' | head -n 1) || fail "kein Fenster"
  [ -n "$wid" ] || fail "kein Fenster ($*)"
  sleep 1
  xdotool mousemove --window "$wid" 164 36 click 1  # Öffnen
  sleep 1
  xdotool mousemove --window "$wid" 30 102 click 1  # the first key
  sleep 1
  xdotool mousemove --window "$wid" 0 0
  sleep 0.5
  grab 209x89+152+72 "$out" || fail "kein Bild von memText"
}

shown "$work/polish.rgb" LC_ALL= LC_CTYPE= LANG=pl_PL.UTF-8 "$editor" --install-dir "$work/pl1250"
import -window "$wid" "$shot" || fail "kein Bildschirmfoto"
kill "$pid"; wait "$pid" 2>/dev/null || true
shown "$work/baltic.rgb" LC_ALL= LC_CTYPE= LANG=C.UTF-8 "$editor" --install-dir "$work/pl1257" --codepage 1257
kill "$pid"; wait "$pid" 2>/dev/null || true
shown "$work/western.rgb" LC_ALL= LC_CTYPE= LANG=C.UTF-8 "$editor" --install-dir "$work/pl1250"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=

cmp -s "$work/polish.rgb" "$work/baltic.rgb" || fail "die polnischen Buchstaben aus 1250 und 1257 sehen verschieden aus"
cmp -s "$work/polish.rgb" "$work/western.rgb" && fail "1250 zeigt dieselben Zeichen wie 1252"
echo "Windows-1250 aus der Locale: dieselben Pixel wie über 1257, andere als in 1252; Bild: $shot"

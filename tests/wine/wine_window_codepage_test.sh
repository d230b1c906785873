#!/bin/sh
# vorlix.exe under Wine in a real X server takes Windows-1250 for a Polish
# locale by itself (GetACP): a Polish text is drawn with the same pixels as
# the same letters reached through Windows-1257 chosen with --codepage, and
# with other pixels than Windows-1252 gives its bytes. A screenshot of the
# Polish window goes to SCREENSHOT_DIR/wine-codepage-1250.png.
#
# usage: wine_window_codepage_test.sh VORLIX.EXE SCREENSHOT_DIR
# WINEPREFIX names the prefix. Exits 77 (skipped) when Wine, Xvfb or the X
# tools are missing; fails without the locale pl_PL.UTF-8, which Wine needs
# to give 1250 (scripts/install-deps.sh makes it).
set -eu

if [ "${1:-}" != "--inside" ]; then
  for tool in wine Xvfb xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
  done
  [ $# -eq 2 ] || { echo "Aufruf: $0 VORLIX.EXE SCREENSHOT_DIR" >&2; exit 2; }
  : "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
  locale -a | grep -qi '^pl_PL\.utf-\?8$' || { echo "FAIL: Locale pl_PL.UTF-8 fehlt (scripts/install-deps.sh)" >&2; exit 1; }
  mkdir -p "$2"
  editor="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  . "$(dirname "$0")/../support/xvfb.sh"
  status=0
  xvfb_run "$0" --inside "$editor" "$(cd "$2" && pwd)" || status=$?
  exit $status
fi

editor=$2 shots=$3
. "$(dirname "$0")/../../scripts/wine.sh"
. "$(dirname "$0")/../support/xwindow.sh"
work=$(mktemp -d "$WINEPREFIX/drive_c/codepage.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wine_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  import -window root "$shots/wine-codepage-failure.png" 2>/dev/null || true
  exit 1
}

# A game of one entry, key K, whose text is the bytes $2 (octal escapes).
game() {
  mkdir -p "$work/$1/Text"
  printf '\004\000\000\000K\000' >"$work/$1/Text/text.dbg"
  printf "\\004\\000\\000\\000$2\\000" >"$work/$1/Text/text.POL"
}
# "Zażółć gęślą" in Windows-1250 and in Windows-1257.
game pl1250 'Za\277\363\263\346 g\352\234l\271'
game pl1257 'Za\375\363\371\343 g\346\372l\340'
windows_path() { printf 'C:%s' "${1#"$WINEPREFIX/drive_c"}" | tr / '\\'; }

cd "$WINEPREFIX/drive_c"

# shown OUT LANG GAME [OPTION...]: the editor opens POL, shows its entry;
# memText's pixels go to OUT.
shown() {
  out=$1 locale=$2 dir=$3
  shift 3
  # A fresh Wine server for each start, under this X display (one of an
  # earlier test draws on another), as when the user starts the program.
  wine_start
  env -u LC_ALL -u LC_CTYPE LANG="$locale" wine "$editor" --install-dir "$(windows_path "$work/$dir")" "$@" &
  pid=$!
  wid=$(window_named '^Vorlix \.:\. BETA 2$') || true
  [ -n "$wid" ] || fail "kein Fenster ($locale $*)"
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The client area lies at the bottom of the X window, centred.
  dx=$(((WIDTH - 368) / 2))
  dy=$((HEIGHT - 312 - dx))
  for xy in "164 36" "30 102" "0 0"; do
    set -- $xy
    xdotool mousemove --window "$wid" $(($1 + dx)) $(($2 + dy)) click 1
    sleep 1
  done
  grab "209x89+$((152 + dx))+$((72 + dy))" "$out" ||
    fail "kein Bild von memText"
}
stop() {
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
  pid=""
}

shown "$work/polish.rgb" pl_PL.UTF-8 pl1250
import -window "$wid" "$shots/wine-codepage-1250.png" || fail "kein Bildschirmfoto"
stop
shown "$work/baltic.rgb" C.UTF-8 pl1257 --codepage 1257
stop
shown "$work/western.rgb" C.UTF-8 pl1250
stop

cmp -s "$work/polish.rgb" "$work/baltic.rgb" || fail "die polnischen Buchstaben aus 1250 und 1257 sehen verschieden aus"
cmp -s "$work/polish.rgb" "$work/western.rgb" && fail "1250 zeigt dieselben Zeichen wie 1252"
echo "vorlix.exe unter Wine, LANG=pl_PL.UTF-8: Windows-1250 von selbst"

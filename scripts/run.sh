#!/bin/sh
# Installs what is missing, builds the editor into build/ and starts it: on
# the installed game when the registry of the Wine prefix names one, else on
# a copy of the demo game in build/ (the copy is kept between runs, so saved
# changes stay; delete build/demo-run for a fresh one).
#
# usage: scripts/run.sh [--demo]
#   --demo   use the demo game even when the game is installed
# VORLIX_BUILD_DIR chooses another build folder than build/.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="${VORLIX_BUILD_DIR:-$root/build}"
demo=0
for arg in "$@"; do
  case $arg in
    --demo) demo=1 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "Unbekannte Option: $arg" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh"
# Not scripts/test.sh's folder: its warnings-as-errors setting stays there.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_WERROR=OFF
cmake --build "$build" --target vorlix vorlix-cli vorlix_demo_game

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist leer); das Fenster kann nicht erscheinen." >&2
  exit 1
fi

# Found as the editor finds it: vorlix-cli looks where the editor looks.
if [ "$demo" = 0 ] && "$build/cli/vorlix-cli" languages >/dev/null 2>&1; then
  exec "$build/app/vorlix"
fi

copy="$build/demo-run"
if [ ! -d "$copy/Text" ]; then
  rm -rf "$copy"
  cp -R "$build/demo/game" "$copy"
fi
echo "Spiel nicht gefunden: Vorlix öffnet das Demospiel in $copy"
exec "$build/app/vorlix" --install-dir "$copy"

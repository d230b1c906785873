#!/bin/sh
# Builds Vorlix for 64-bit Windows with mingw-w64: the editor vorlix.exe with
# Qt's DLLs beside it (BUILD_DIR/app), vorlix-cli.exe (BUILD_DIR/cli) and the
# test programs, which `ctest --test-dir BUILD_DIR` runs under Wine.
#
# usage: scripts/cross-windows.sh [--no-editor] [BUILD_DIR]   (default: build-mingw)
#   --no-editor   leave out the editor and Qt: the libraries, vorlix-cli.exe and
#                 the test programs only. VORLIX_WINE_GAME then names the game
#                 folder the Wine test of vorlix-cli.exe uses (a host build's
#                 demo/game); without it that test is left out.
#
# Qt for Windows is built once into a cache outside the clone
# (scripts/build-windows-qt.sh, about half an hour on 2 cores), and so are
# the static libraries of PO and workbooks (scripts/build-windows-libs.sh). Every source
# package comes from Debian's archive through apt-get source. VORLIX_WINDOWS_QT
# names another Qt for Windows (its install prefix) to build against. The Wine
# prefix the build and the tests use lives in BUILD_DIR/wine.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
editor=1
if [ "${1:-}" = --no-editor ]; then editor=0; shift; fi
out=$(realpath -m "${1:-build-mingw}")
host=x86_64-w64-mingw32

if [ "$editor" = 1 ]; then
  qt=${VORLIX_WINDOWS_QT:-$("$root/scripts/build-windows-qt.sh")}
  toolchain="-DCMAKE_TOOLCHAIN_FILE=$qt/lib/cmake/Qt6/qt.toolchain.cmake -DQT_CHAINLOAD_TOOLCHAIN_FILE=$root/cmake/mingw-w64.cmake"
  gui=ON
else
  toolchain="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64.cmake"
  gui=OFF
fi

# The libraries of the exchange formats (PO, workbooks), built once into a
# cache outside the clone like Qt; cmake/mingw-w64.cmake points pkg-config
# there only.
libs=$("$root/scripts/build-windows-libs.sh")

# libcsv has no mingw package in Debian: its source, built with ours.
csv="$out/deps/libcsv"
if [ ! -f "$csv/libcsv.c" ]; then
  "$root/scripts/debian-source.sh" libcsv=3.0.3+dfsg-6 \
    3e0a27ba29b9435d8bf7cbd825a1cdbec8375dedc8bffaf7ea458c15f238bc3f "$csv"
fi
# CLI11 is header-only; copied so that the host's /usr/include stays out of the build.
mkdir -p "$out/deps/cli11"
cp -r /usr/include/CLI "$out/deps/cli11/"

# A Wine prefix of the build's own: the demo game is made by running the
# Windows build of our writer, and the tests run there (the environment and
# the server: scripts/wine.sh).
. "$root/scripts/wine.sh"
export WINEPREFIX="$out/wine"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait
fi
[ -f "$WINEPREFIX/system.reg" ] || { echo "Wine-Präfix $WINEPREFIX ließ sich nicht anlegen" >&2; exit 1; }

# -O2: at -O3 the mingw g++ 12 reports -Wrestrict falsely inside std::string.
# shellcheck disable=SC2086 # two options, paths without spaces
cmake -S "$root" -B "$out" -G Ninja $toolchain \
  -DCMAKE_CROSSCOMPILING_EMULATOR="env;WINEPREFIX=$WINEPREFIX;$root/scripts/wine-run.sh" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVORLIX_WERROR=ON \
  -DVORLIX_BUILD_GUI=$gui -DVORLIX_BUILD_TESTS=ON -DVORLIX_BUILD_BENCH=OFF \
  -DVORLIX_LIBCSV_SOURCE_DIR="$csv" \
  -DVORLIX_CLI11_INCLUDE_DIR="$out/deps/cli11" \
  -DVORLIX_WINDOWS_LIBS="$libs" \
  -DVORLIX_GTEST_SOURCE_DIR=/usr/src/googletest \
  -DVORLIX_WINE_GAME="${VORLIX_WINE_GAME:-}"
cmake --build "$out" -j "${VORLIX_JOBS:-$(nproc)}"

if [ "$editor" = 0 ]; then
  file "$out/cli/vorlix-cli.exe"
  exit 0
fi

# The DLLs the editor needs, beside it, as on the user's machine: Qt's, its
# platform plugin and style, and the compiler's runtime they link against.
# Each DLL's own imports are followed; Windows' own DLLs are not shipped.
app="$out/app"
mkdir -p "$app/platforms" "$app/styles"
cp "$qt/plugins/platforms/qwindows.dll" "$app/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$app/styles/"
find_dll() {
  for d in "$qt/bin" "$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")" "/usr/$host/lib"; do
    [ -f "$d/$1" ] && { echo "$d/$1"; return 0; }
  done
  return 1
}
todo="$app/vorlix.exe $app/platforms/qwindows.dll $app/styles/qwindowsvistastyle.dll"
while [ -n "$todo" ]; do
  next=""
  for f in $todo; do
    for dll in $($host-objdump -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
      [ -f "$app/$dll" ] && continue
      src=$(find_dll "$dll") || continue  # a DLL of Windows itself
      cp "$src" "$app/$dll"
      next="$next $app/$dll"
    done
  done
  todo=$next
done

file "$app/vorlix.exe" "$out/cli/vorlix-cli.exe"

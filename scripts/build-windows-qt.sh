#!/bin/sh
# Builds a minimal Qt for 64-bit Windows (Core, Gui and Widgets without the
# widgets Vorlix never shows, such as graphics view, MDI, dock widgets and
# calendars; the windows platform plugin and the Windows styles, as DLLs)
# from Debian's qt6-base source with mingw-w64 (cmake/mingw-w64.cmake), and
# installs it into a cache outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vorlix/qt-<version>-<compiler>-<options hash>
# Nothing is built when that folder is complete. The last line printed is
# the folder.
#
# The source is taken with Debian's own client (scripts/debian-source.sh).
#
# usage: scripts/build-windows-qt.sh
# VORLIX_QT_JOBS sets the number of compile jobs (default: the processors there are).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
package=qt6-base
version=6.4.2+dfsg-10
dsc_sha256=1b4b5c8610a553d4211fa81e268b1a3b0a6339ae5444fdb7e60d7616da651970
host=x86_64-w64-mingw32
cxx=$host-g++-posix
jobs=${VORLIX_QT_JOBS:-$(nproc)}

# Every option that changes the result; the cache key hashes them.
options="
-DCMAKE_BUILD_TYPE=Release
-DBUILD_SHARED_LIBS=ON
-DQT_HOST_PATH=/usr
-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
-DQT_BUILD_EXAMPLES=OFF
-DQT_BUILD_TESTS=OFF
-DINPUT_opengl=no
-DFEATURE_directwrite3=OFF
-DFEATURE_tabletevent=OFF
-DFEATURE_network=OFF
-DFEATURE_sql=OFF
-DFEATURE_dbus=OFF
-DFEATURE_xml=OFF
-DFEATURE_printsupport=OFF
-DFEATURE_testlib=OFF
-DFEATURE_concurrent=OFF
-DFEATURE_vulkan=OFF
-DFEATURE_icu=OFF
-DFEATURE_sql_sqlite=OFF
-DFEATURE_system_zlib=OFF
-DFEATURE_system_pcre2=OFF
-DFEATURE_system_png=OFF
-DFEATURE_system_jpeg=OFF
-DFEATURE_system_harfbuzz=OFF
-DFEATURE_system_freetype=OFF
-DFEATURE_system_doubleconversion=OFF
-DFEATURE_direct2d=OFF
-DFEATURE_harfbuzz=OFF
-DFEATURE_freetype=OFF
-DFEATURE_gif=OFF
-DFEATURE_jpeg=OFF
-DFEATURE_ico=OFF
-DFEATURE_sessionmanager=OFF
-DFEATURE_pdf=OFF
-DFEATURE_movie=OFF
-DFEATURE_textodfwriter=OFF
-DFEATURE_textmarkdownreader=OFF
-DFEATURE_textmarkdownwriter=OFF
-DFEATURE_graphicsview=OFF
-DFEATURE_mdiarea=OFF
-DFEATURE_dockwidget=OFF
-DFEATURE_calendarwidget=OFF
-DFEATURE_datetimeedit=OFF
-DFEATURE_dial=OFF
-DFEATURE_lcdnumber=OFF
-DFEATURE_fontcombobox=OFF
-DFEATURE_fontdialog=OFF
-DFEATURE_colordialog=OFF
-DFEATURE_wizard=OFF
-DFEATURE_toolbox=OFF
-DFEATURE_splashscreen=OFF
-DFEATURE_keysequenceedit=OFF
-DFEATURE_undoview=OFF
-DFEATURE_columnview=OFF
-DFEATURE_commandlinkbutton=OFF
-DFEATURE_errormessage=OFF
-DFEATURE_datawidgetmapper=OFF
-DFEATURE_syntaxhighlighter=OFF
"

qt_version=${version%%+*}
compiler=$($cxx -dumpfullversion 2>/dev/null || $cxx -dumpversion)
toolchain=$root/cmake/mingw-w64.cmake
key=$(printf '%s\n' "$version" "$($cxx --version | head -n 1)" "$options" "$(cat "$toolchain")" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorlix
prefix=$cache/qt-$qt_version-mingw$compiler-$key

. "$root/scripts/cache-folder.sh"
cache_folder_or_lock "$prefix"
work=$(mktemp -d "$cache/qt-work.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
# Progress goes to stderr: stdout carries the folder only.
exec 3>&1 1>&2
echo "Baue Qt $qt_version für Windows nach $prefix (dauert etwa eine halbe Stunde auf 2 Kernen)"
"$root/scripts/debian-source.sh" "$package=$version" "$dsc_sha256" "$work/qtbase"

rm -rf "$prefix"
# shellcheck disable=SC2086 # the options are one per line, without spaces
cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  $options >"$work/configure.log" 2>&1 || { tail -n 60 "$work/configure.log" >&2; exit 1; }
grep -E '^(  )?(Qt Gui|Qt Widgets|  OpenGL|Using static|Build shared)' "$work/configure.log" || true
cmake --build "$work/build" -j "$jobs"
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
echo "$prefix" >&3

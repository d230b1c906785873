#!/bin/sh
# Packs the Windows build for users: BUILD_DIR/package/
#   vorlix-<version>-windows-x64.zip        unpack anywhere, start vorlix.exe
#   vorlix-<version>-windows-x64-setup.exe  installer (this user or all users)
# Both hold vorlix.exe, vorlix-cli.exe, Qt's DLLs, a short German LIESMICH.txt,
# Vorlix's own licence (LIZENZ.txt, the GPL 3), the licence texts of Qt and
# of every library linked in, and in dictionaries/ the Hunspell dictionaries
# of Debian's packages for the spelling check, each with its licence.
#
# usage: scripts/package-windows.sh [BUILD_DIR]    (default: build-mingw)
# Runs scripts/cross-windows.sh first when BUILD_DIR holds no vorlix.exe.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-build-mingw}")
[ -f "$out/app/vorlix.exe" ] || "$root/scripts/cross-windows.sh" "$out"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
name=vorlix-$version-windows-x64
pkg="$out/package"
stage="$pkg/Vorlix"
rm -rf "$pkg"
mkdir -p "$stage/Lizenzen"

# The programs and what the editor needs beside it (see cross-windows.sh).
cp "$out/app/vorlix.exe" "$out/app/"*.dll "$out/cli/vorlix-cli.exe" "$root/app/vorlix.ico" "$stage/"
cp -R "$out/app/platforms" "$out/app/styles" "$stage/"
# Without their debugging sections: a third of the size (libstdc++ alone
# carries 20 MB of them).
x86_64-w64-mingw32-strip --strip-unneeded "$stage/"*.exe "$stage/"*.dll "$stage/platforms/"*.dll "$stage/styles/"*.dll

# Text files with Windows line ends; the German one with a byte-order mark
# too, so that every Notepad reads it as UTF-8 and shows its umlauts.
crlf() { sed 's/\r$//; s/$/\r/' "$1"; }
{ printf '\357\273\277'; crlf "$root/packaging/windows/LIESMICH.txt"; } >"$stage/LIESMICH.txt"
crlf "$root/LICENSE" >"$stage/LIZENZ.txt"
l="$stage/Lizenzen"
crlf /usr/share/common-licenses/LGPL-3 >"$l/Qt-LGPL-3.0.txt"
crlf /usr/share/common-licenses/GPL-3 >"$l/Qt-GPL-3.0.txt"
# Debian's record of qt6-base: Qt's own licences and those of the libraries
# Qt carries inside (of them our build links zlib, libpng, PCRE2, double-conversion, md4c).
crlf /usr/share/doc/libqt6core6/copyright >"$l/Qt-copyright.txt"
crlf "$out/deps/libcsv/COPYING.LESSER" >"$l/libcsv-LGPL-2.1.txt"
crlf "$out/deps/libcsv/debian/copyright" >"$l/libcsv-copyright.txt"
crlf /usr/share/doc/libcli11-dev/copyright >"$l/CLI11-copyright.txt"
# The static libraries inside vorlix-cli.exe (gettext's libgettextpo,
# libxlsxwriter, expat, libpng, zlib): the licence texts
# scripts/build-windows-libs.sh keeps beside them, named by library.
libs=$("$root/scripts/build-windows-libs.sh")
for d in "$libs/share/licenses/"*/; do
  for f in "$d"*; do
    crlf "$f" >"$l/$(basename "$d")-$(basename "${f%.txt}").txt"
  done
done
# The compiler's runtime DLLs: GCC (GPL with the runtime library exception)
# and mingw-w64's winpthreads.
crlf /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright >"$l/GCC-Laufzeit-copyright.txt"
crlf /usr/share/doc/mingw-w64-x86-64-dev/copyright >"$l/mingw-w64-copyright.txt"

# The spelling check's dictionaries, from Debian's packages (scripts/install-deps.sh),
# beside the programs where they look for them; each package's record of its
# licences (all compatible with the GPL 3) goes with it.
dictionaries="de_DE en_US fr_FR it_IT es_ES pl_PL cs_CZ hu_HU ru_RU"
mkdir -p "$stage/dictionaries"
for dict in $dictionaries; do
  for ext in aff dic; do
    file=$(readlink -f "/usr/share/hunspell/$dict.$ext") ||
      { echo "Wörterbuch $dict fehlt: scripts/install-deps.sh ausführen" >&2; exit 1; }
    [ -f "$file" ] || { echo "Wörterbuch $dict fehlt: scripts/install-deps.sh ausführen" >&2; exit 1; }
    cp "$file" "$stage/dictionaries/$dict.$ext"
  done
  package=$(dpkg -S "$(readlink -f "/usr/share/hunspell/$dict.dic")" | cut -d: -f1)
  crlf "/usr/share/doc/$package/copyright" >"$l/$package-copyright.txt"
done

# The zip: one folder Vorlix.
(cd "$pkg" && cmake -E tar cf "$name.zip" --format=zip Vorlix)

# The uninstaller deletes exactly the installed files, deepest folders last.
(
  cd "$stage"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|^\(.*\)$|  Delete "$INSTDIR\\\1"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|^\(.*\)$|  RMDir "$INSTDIR\\\1"|'
) >"$pkg/uninstall-files.nsh"
# The uninstall entry shows the installed size and the update page.
size_kb=$(du -sk "$stage" | cut -f1)
url=$(sed -n 's/^VORLIX_UPDATE_URL:[A-Z]*=//p' "$out/CMakeCache.txt")
makensis -V2 -NOCD -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$pkg/$name-setup.exe" \
  -DSIZE_KB="$size_kb" -DURL="$url" "$root/packaging/windows/vorlix.nsi"

ls -l "$pkg/$name.zip" "$pkg/$name-setup.exe"

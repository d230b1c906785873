#!/bin/sh
# Builds the libraries the exchange formats need for 64-bit Windows, static,
# with mingw-w64, from Debian's own source packages, and installs them into
# one cache folder outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vorlix/winlibs-<hash of versions, compiler, options, this script>
#   zlib          Debian's libz-mingw-w64-dev, copied (its libz.a only)
#   libxlsxwriter writes .xlsx (CMake)
#   libgettextpo  reads and writes PO (gettext's gettext-tools, only this library)
#   liborcus      reads .xlsx and .ods (core and parser), with Boost.Filesystem,
#                 the one compiled Boost library it links; mdds and the rest of
#                 Boost are headers used only while liborcus is built.
# Static libraries keep vorlix-cli.exe a single file. Their pkg-config files
# carry everything a static link needs, so one PKG_CONFIG_LIBDIR of this
# folder finds them. Licence texts go to share/licenses/<name>/.
#
# Nothing is built when the folder is complete; an interrupted run goes on
# with the libraries it had not finished. The last line printed is the folder.
#
# usage: scripts/build-windows-libs.sh
# VORLIX_LIBS_JOBS sets the number of compile jobs (default: the processors there are).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
jobs=${VORLIX_LIBS_JOBS:-$(nproc)}

# PACKAGE=VERSION and the sha256 of its .dsc, from Debian 12's signed index.
xlsxwriter_src="libxlsxwriter=1.1.4-2 8e53fa5625ec415e16f62411036de83eed6ec93a3499c4e159d5b119dbbc81ba"
gettext_src="gettext=0.21-12 1486eb00e01d7b91cef4ca45805c95ee8d8de6016136f231b5f9f5f74225b318"
orcus_src="liborcus=0.17.2-2 4fbe9e9ee9ba23c1f2ce4a6a88da2a01a962242b99172d2a93f4b9b60c378c94"
boost_src="boost1.74=1.74.0+ds1-21 864ad1a08599ac878b277acbd55cd29602ca575951a986f5f3e5a63f423fef04"
mdds_src="mdds=2.0.3-1 a34b85c2976bff4d40995f3145483bf1c24aece4a6c86d91c0817c330690feee"
zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev 2>/dev/null) ||
  { echo "libz-mingw-w64-dev fehlt: scripts/install-deps.sh ausführen" >&2; exit 1; }

cflags="-O2"
xlsxwriter_options="-DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_NO_MD5=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF"
# Everything gettext-tools can do without; only libgettextpo is built.
gettext_options="--disable-shared --enable-static --disable-nls --disable-java --disable-csharp --disable-openmp
  --disable-curses --disable-acl --disable-c++ --disable-libasprintf --disable-dependency-tracking
  --disable-silent-rules --without-emacs --without-git --without-cvs --without-bzip2 --without-xz
  --without-libiconv-prefix --without-libintl-prefix --without-libxml2-prefix --without-libunistring-prefix
  --with-included-libunistring --with-included-libxml --enable-threads=windows"
orcus_options="--disable-shared --enable-static --disable-spreadsheet-model --disable-python --without-tools
  --without-gnumeric-filter --without-xls-xml-filter --disable-debug --disable-werror
  --disable-dependency-tracking --disable-silent-rules"
boost_options="-std=c++17 -DNDEBUG -DBOOST_ALL_NO_LIB -DBOOST_FILESYSTEM_SOURCE
  -DBOOST_FILESYSTEM_STATIC_LINK=1 -DBOOST_SYSTEM_STATIC_LINK=1 -DBOOST_FILESYSTEM_HAS_BCRYPT"

key=$(printf '%s\n' "$zlib_version" "$xlsxwriter_src" "$gettext_src" "$orcus_src" "$boost_src" "$mdds_src" \
  "$($cc --version | head -n 1)" "$($cxx --version | head -n 1)" \
  "$cflags" "$xlsxwriter_options" "$gettext_options" "$orcus_options" "$boost_options" |
  cat - "$0" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorlix
prefix=$cache/winlibs-$key

. "$root/scripts/cache-folder.sh"
cache_folder_or_lock "$prefix"

# The work folder stays until everything is installed, so that a run cut
# short resumes; each library is marked done in it once installed.
work=$cache/winlibs-work-$key
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/share/licenses"
# Progress goes to stderr: stdout carries the folder only.
exec 3>&1 1>&2
echo "Baue die Bibliotheken der Austauschformate für Windows nach $prefix"
started=$(date +%s)

# Only our own folder: the host's .pc files never enter the cross build.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
export CC="$cc" CXX="$cxx" CFLAGS="$cflags" CXXFLAGS="$cflags"

source_of() { # NAME: takes the source named in NAME_src into $work/NAME
  name=$1
  [ -f "$work/$name.unpacked" ] && return 0
  eval "set -- \$${name}_src"
  "$root/scripts/debian-source.sh" "$1" "$2" "$work/src/$name"
  touch "$work/$name.unpacked"
}

licence() { # NAME FILE...: the library's licence texts for the packages
  name=$1; shift
  mkdir -p "$prefix/share/licenses/$name"
  cp "$@" "$prefix/share/licenses/$name/"
}

step() { # NAME: builds NAME unless done, and says how long it took
  [ -f "$work/$1.done" ] && return 0
  echo "== $1"
  t=$(date +%s)
  "build_$1"
  touch "$work/$1.done"
  echo "$1: $(($(date +%s) - t)) s" | tee -a "$work/times"
}

build_zlib() {
  mingw=/usr/$host
  cp "$mingw/include/zlib.h" "$mingw/include/zconf.h" "$prefix/include/"
  cp "$mingw/lib/libz.a" "$prefix/lib/"
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: ${zlib_version%%+*}
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
  licence zlib /usr/share/doc/libz-mingw-w64-dev/copyright
}

build_xlsxwriter() {
  source_of xlsxwriter
  src=$work/src/xlsxwriter
  # shellcheck disable=SC2086 # the options are words without spaces
  cmake -S "$src" -B "$work/build-xlsxwriter" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DZLIB_ROOT="$prefix" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    $xlsxwriter_options >"$work/xlsxwriter.log" 2>&1 || { tail -n 40 "$work/xlsxwriter.log"; exit 1; }
  cmake --build "$work/build-xlsxwriter" -j "$jobs" >>"$work/xlsxwriter.log" 2>&1 ||
    { tail -n 40 "$work/xlsxwriter.log"; exit 1; }
  cmake --install "$work/build-xlsxwriter" >/dev/null
  # A static library: its users link zlib too.
  sed -i 's/^Libs:.*/& -lz/; /^Requires/d' "$prefix/lib/pkgconfig/xlsxwriter.pc"
  licence libxlsxwriter "$src/License.txt" "$src/debian/copyright"
}

build_gettextpo() {
  source_of gettext
  src=$work/src/gettext/gettext-tools
  # Debian's patches touch configure.ac and Makefile.am: the generated files
  # as shipped are used, not regenerated (that needs autotools of the same version).
  find "$work/src/gettext" -name aclocal.m4 -exec touch {} +
  sleep 1
  find "$work/src/gettext" \( -name configure -o -name config.h.in \) -exec touch {} +
  sleep 1
  find "$work/src/gettext" -name Makefile.in -exec touch {} +
  # The library opens PO files in text mode, which on Windows ends the file at
  # the first byte 0x1A and turns CR LF into LF: read in binary as on Linux.
  sed -i 's/fopen (filename, "r")/fopen (filename, "rb")/' "$src/libgettextpo/gettext-po.c"
  b=$work/build-gettext
  mkdir -p "$b"
  # shellcheck disable=SC2086 # the options are words without spaces
  (cd "$b" && "$src/configure" --host=$host --prefix="$prefix" $gettext_options) >"$work/gettext.log" 2>&1 ||
    { tail -n 40 "$work/gettext.log"; exit 1; }
  make -C "$b/libgettextpo" -j "$jobs" >>"$work/gettext.log" 2>&1 || { tail -n 40 "$work/gettext.log"; exit 1; }
  make -C "$b/libgettextpo" install-libLTLIBRARIES install-nodist_includeHEADERS >/dev/null
  rm -f "$prefix/lib/libgettextpo.la"
  licence gettext "$work/src/gettext/COPYING" "$work/src/gettext/debian/copyright"
}

build_boost() {
  source_of boost
  src=$work/src/boost
  # The headers: each library of Boost's source keeps its own, which b2
  # would gather into one folder. Gathered here as links, used only while
  # liborcus is built (its own headers need none).
  rm -rf "$work/boost"
  mkdir -p "$work/boost/include" "$work/boost/lib" "$work/build-boost"
  for d in "$src"/libs/*/include/boost "$src"/libs/numeric/*/include/boost; do
    [ -d "$d" ] && cp -rs "$d" "$work/boost/include/"
  done
  # The two compiled libraries liborcus links, built as Boost's Jamfiles
  # build them for a static link on Windows. Without b2: Debian's source
  # lacks b2's generated parser, which would need bison, and b2's own build.
  # Boost.System is only a stub since 1.69, which liborcus's configure still looks for.
  for lib in filesystem system; do
    objects=""
    for f in "$src/libs/$lib/src/"*.cpp; do
      o=$work/build-boost/$lib-$(basename "$f" .cpp).o
      # shellcheck disable=SC2086 # the options are words without spaces
      $cxx $cflags $boost_options -I"$work/boost/include" -I"$src/libs/$lib/src" -c "$f" -o "$o" &
      objects="$objects $o"
    done
    wait
    # shellcheck disable=SC2086 # paths without spaces
    $host-ar rcs "$work/boost/lib/libboost_$lib.a" $objects
  done
  cp "$work/boost/lib/libboost_filesystem.a" "$prefix/lib/"
  licence boost "$src/LICENSE_1_0.txt"
}

build_orcus() {
  source_of orcus
  source_of mdds
  src=$work/src/orcus
  # A stand-in for MSVC, whose char16_t conversion fails, taken on every
  # Windows compiler: with mingw's libstdc++ it leaves an undefined symbol.
  sed -i 's/^#if defined(_WIN32)$/#if defined(_MSC_VER)/' "$src/src/parser/stream.cpp"
  b=$work/build-orcus
  mkdir -p "$b"
  # mdds is header-only and needed only here; neither it nor Boost appear in liborcus's own headers.
  # shellcheck disable=SC2086 # the options are words without spaces
  (cd "$b" && MDDS_CFLAGS="-I$work/src/mdds/include" MDDS_LIBS=" " \
    "$src/configure" --host=$host --prefix="$prefix" \
    --with-boost="$work/boost" --with-boost-libdir="$work/boost/lib" $orcus_options) \
    >"$work/orcus.log" 2>&1 || { tail -n 40 "$work/orcus.log"; exit 1; }
  # The two libraries and the headers only: no tools, tests, benchmarks or examples.
  for d in src/parser src/liborcus; do
    make -C "$b/$d" -j "$jobs" >>"$work/orcus.log" 2>&1 || { tail -n 40 "$work/orcus.log"; exit 1; }
    make -C "$b/$d" install-libLTLIBRARIES >/dev/null
  done
  make -C "$b/include" install >/dev/null
  make -C "$b" install-pkgconfigDATA >/dev/null
  rm -f "$prefix"/lib/liborcus*.la
  # A static library: its users link what it links.
  sed -i 's/^Libs:.*/& -lorcus-parser-0.17 -lboost_filesystem -lz -lbcrypt/; /^Requires/d' \
    "$prefix/lib/pkgconfig/liborcus-0.17.pc"
  licence liborcus "$src/LICENSE" "$src/debian/copyright"
  licence mdds "$work/src/mdds/LICENSE"
}

step zlib
step xlsxwriter
step gettextpo
step boost
step orcus

echo "zusammen: $(($(date +%s) - started)) s (diese Sitzung)" | tee -a "$work/times"
cp "$work/times" "$prefix/share/build-times.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix" >&3

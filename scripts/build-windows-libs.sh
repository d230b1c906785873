#!/bin/sh
# Builds the libraries the exchange formats need for 64-bit Windows, static,
# with mingw-w64, from Debian's own source packages, and installs them into
# one cache folder outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vorlix/winlibs-<hash of versions, compiler, options, this script>
#   zlib          Debian's libz-mingw-w64-dev, copied (its libz.a only)
#   libxlsxwriter writes .xlsx (CMake)
#   libgettextpo  reads and writes PO (gettext's gettext-tools, only this library)
#   expat         reads the XML of .xlsx and .ods (CMake; the library alone)
#   hunspell      the spelling check (autotools; the library alone, its tools
#                 do not build with mingw)
#   libpng        writes the preview's PNG pictures (CMake; the static library alone)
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
expat_src="expat=2.5.0-1+deb12u2 6fc87dbd01f49999ed368cfb37c08d35e41348dda2281d60642f3aa14cb77e32"
hunspell_src="hunspell=1.7.1-1 183e319fbf5a23707768d1c68a304ba70b6a8a5581d0521da63e7c81e6da80ac"
libpng_src="libpng1.6=1.6.39-2+deb12u6 efd9099f7f74c7bcd4f1540a97be3ce1cb9bc4ff97dfc2062ea66117b17ce686"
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
expat_options="-DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF"
hunspell_options="--disable-shared --enable-static --disable-nls --without-ui --without-readline
  --disable-dependency-tracking"
libpng_options="-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON"

key=$(printf '%s\n' "$zlib_version" "$xlsxwriter_src" "$gettext_src" "$expat_src" "$hunspell_src" "$libpng_src" \
  "$($cc --version | head -n 1)" "$($cxx --version | head -n 1)" \
  "$cflags" "$xlsxwriter_options" "$gettext_options" "$expat_options" "$hunspell_options" "$libpng_options" |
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

logged() { # LOG COMMAND...: runs COMMAND, its output added to LOG; if it fails, shows the end of LOG and stops
  log=$1; shift
  "$@" >>"$log" 2>&1 || { tail -n 40 "$log"; exit 1; }
}

cmake_library() { # NAME SOURCE OPTION...: configures, builds and installs a CMake project, its log NAME.log
  name=$1 src=$2; shift 2
  : >"$work/$name.log"
  logged "$work/$name.log" cmake -S "$src" -B "$work/build-$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@"
  logged "$work/$name.log" cmake --build "$work/build-$name" -j "$jobs"
  cmake --install "$work/build-$name" >/dev/null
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
  cmake_library xlsxwriter "$src" -DCMAKE_FIND_ROOT_PATH="$prefix" -DZLIB_ROOT="$prefix" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" $xlsxwriter_options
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
  : >"$work/gettext.log"
  # shellcheck disable=SC2086 # the options are words without spaces
  (cd "$b" && logged "$work/gettext.log" "$src/configure" --host=$host --prefix="$prefix" $gettext_options)
  logged "$work/gettext.log" make -C "$b/libgettextpo" -j "$jobs"
  make -C "$b/libgettextpo" install-libLTLIBRARIES install-nodist_includeHEADERS >/dev/null
  rm -f "$prefix/lib/libgettextpo.la"
  licence gettext "$work/src/gettext/COPYING" "$work/src/gettext/debian/copyright"
}

build_expat() {
  source_of expat
  src=$work/src/expat/expat
  # Debian's backported fixes test `#if XML_DTD == 1`, which its autotools
  # build defines as 1 and the CMake template only as defined (empty).
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$src/expat_config.h.cmake"
  # shellcheck disable=SC2086 # the options are words without spaces
  cmake_library expat "$src" $expat_options
  licence expat "$src/COPYING" "$work/src/expat/debian/copyright"
}

build_hunspell() {
  source_of hunspell
  src=$work/src/hunspell
  # Hunspell opens a dictionary by a UTF-8 path given with the \\?\ prefix
  # through the wide file functions, but only for MSVC's compiler; mingw's
  # libstdc++ has the same wide open, so a folder with umlauts works too.
  sed -i 's/defined(_WIN32) && defined(_MSC_VER)/defined(_WIN32)/' "$src/src/hunspell/csutil.cxx"
  b=$work/build-hunspell
  mkdir -p "$b"
  : >"$work/hunspell.log"
  # A static library: HUNSPELL_STATIC keeps its functions free of dllexport.
  # shellcheck disable=SC2086 # the options are words without spaces
  (cd "$b" && CXXFLAGS="$cflags -DHUNSPELL_STATIC" logged "$work/hunspell.log" "$src/configure" --host=$host \
    --prefix="$prefix" $hunspell_options)
  logged "$work/hunspell.log" make -C "$b/src/hunspell" -j "$jobs"
  make -C "$b/src/hunspell" install-libLTLIBRARIES install-libhunspell_1_7_includeHEADERS >/dev/null
  rm -f "$prefix/lib/libhunspell-1.7.la"
  cat >"$prefix/lib/pkgconfig/hunspell.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: hunspell
Description: Hunspell spellchecking library
Version: ${hunspell_src#*=}
Libs: -L\${libdir} -lhunspell-1.7
Cflags: -I\${includedir}/hunspell -DHUNSPELL_STATIC
EOF
  licence hunspell "$src/COPYING.LESSER" "$src/COPYING.MPL" "$src/debian/copyright"
}

build_libpng() {
  source_of libpng
  src=$work/src/libpng
  # shellcheck disable=SC2086 # the options are words without spaces
  cmake_library libpng "$src" -DCMAKE_FIND_ROOT_PATH="$prefix" -DZLIB_ROOT="$prefix" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" $libpng_options
  licence libpng "$src/LICENSE" "$src/debian/copyright"
}

step zlib
step xlsxwriter
step gettextpo
step expat
step hunspell
step libpng

echo "zusammen: $(($(date +%s) - started)) s (diese Sitzung)" | tee -a "$work/times"
cp "$work/times" "$prefix/share/build-times.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix" >&3

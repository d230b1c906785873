#!/bin/sh
# Installs the Debian 12 packages Vorlix needs to build, run and test.
# Only what is missing is installed; run as root or with sudo available.
set -eu

PACKAGES="
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n fonts-wine fonts-dejavu-extra fontconfig
  libcli11-dev libcsv-dev libgettextpo-dev gettext
  libxlsxwriter-dev libexpat1-dev zlib1g-dev
  libreoffice-calc-nogui translate-toolkit omegat
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool imagemagick
  g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 nsis
  clang libclang-rt-14-dev
  appstream pandoc dpkg-dev file
  hyperfine
"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installiere:$missing"
# Wait for another apt run (a second script of ours, an update) instead of failing on its lock.
lock="-o DPkg::Lock::Timeout=900"
$SUDO apt-get $lock update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get $lock install -y --no-install-recommends $missing

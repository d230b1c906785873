#!/bin/sh
# Installs the Debian 12 packages Vorlix needs to build, run and test.
# Only what is missing is installed; run as root or with sudo available.
set -eu

PACKAGES="
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n fonts-wine fonts-dejavu-extra fontconfig
  libcli11-dev libcsv-dev libgettextpo-dev gettext
  libxlsxwriter-dev libexpat1-dev zlib1g-dev libpng-dev
  libreoffice-calc-nogui translate-toolkit omegat
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool imagemagick
  g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 nsis
  clang libclang-rt-14-dev
  appstream pandoc dpkg-dev file
  hyperfine locales
  libhunspell-dev hunspell
  hunspell-de-de hunspell-en-us hunspell-fr hunspell-it hunspell-es
  hunspell-pl hunspell-cs hunspell-hu hunspell-ru
"

# Wine gives a Windows program the ANSI code page of the user's locale only
# when the system has that locale: the tests start the Windows build as a
# Polish and a Russian user.
LOCALES="pl_PL.UTF-8 ru_RU.UTF-8"

add_locales() {
  need=""
  for l in $LOCALES; do
    locale -a 2>/dev/null | grep -qix "$(echo "$l" | sed 's/UTF-8/utf8/')" || need="$need $l"
  done
  [ -z "$need" ] && return 0
  echo "Erzeuge Locales:$need"
  for l in $need; do
    $SUDO sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen >/dev/null
}

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

if [ -z "$missing" ]; then
  add_locales
  exit 0
fi

echo "Installiere:$missing"
# Wait for another apt run (a second script of ours, an update) instead of failing on its lock.
lock="-o DPkg::Lock::Timeout=900"
$SUDO apt-get $lock update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get $lock install -y --no-install-recommends $missing
add_locales

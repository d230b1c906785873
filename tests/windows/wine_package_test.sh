#!/bin/sh
# The Windows packages under Wine, as a user gets them. The zip: unpacked, it
# holds the programs, the DLLs, LIESMICH.txt and the licences, and the
# editor's window test passes on the unpacked vorlix.exe (so no DLL of the
# build folder is missing from it). The installer, silent, for this user and
# for all users: the programs land in the mode's folder, the Start-menu entry
# "Vorlix" is there, its own uninstall entry is the only registry key it adds,
# and its uninstaller leaves nothing of it behind.
#
# usage: wine_package_test.sh BUILD_DIR DEMO_GAME_DIR
# Builds the packages first (scripts/package-windows.sh BUILD_DIR).
# WINEPREFIX names the prefix. Exits 77 (skipped) when Wine is missing.
set -eu

command -v wine >/dev/null 2>&1 || { echo "SKIP: wine fehlt"; exit 77; }
[ $# -eq 2 ] || { echo "Aufruf: $0 BUILD_DIR DEMO_GAME_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
build=$1 demo=$2
: "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
# No menu entries of the installed programs on the desktop running the test.
export WINEDEBUG=-all WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$here/../../scripts/package-windows.sh" "$build" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log" >&2; fail "package-windows.sh"; }
zip=$(ls "$build"/package/vorlix-*-windows-x64.zip)
setup=$(ls "$build"/package/vorlix-*-windows-x64-setup.exe)

# 1. The zip.
(cd "$work" && cmake -E tar xf "$zip")
for f in vorlix.exe vorlix-cli.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
         platforms/qwindows.dll styles/qwindowsvistastyle.dll LIESMICH.txt \
         Lizenzen/Qt-LGPL-3.0.txt Lizenzen/libcsv-LGPL-2.1.txt; do
  [ -s "$work/Vorlix/$f" ] || fail "$f fehlt im Zip"
done
"$here/wine_window_test.sh" "$work/Vorlix/vorlix.exe" "$demo" "$work/shots" ||
  fail "das Fenster aus dem Zip"

# 2. The installer.
unix() { winepath -u "$1" 2>/dev/null; }
winvar() { wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
# The registry's keys (HKLM and HKCU), Wine's own and the hardware's left out.
keys() {
  wineserver -w
  { sed -n 's/^\[\(.*\)\] [0-9]*$/HKLM\\\1/p' "$WINEPREFIX/system.reg"
    sed -n 's/^\[\(.*\)\] [0-9]*$/HKCU\\\1/p' "$WINEPREFIX/user.reg"
  } | grep -v -e '^HK..\\Software\\\\Wine\\\\' -e '^HKLM\\System\\\\' | sort
}
# The keys read from standard input other than the installer's own entry and
# the standard keys above it: a fresh profile has no
# HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall yet, and the
# installer makes it on the way, as on Windows (where it stays, empty).
others() {
  while IFS= read -r k; do
    case "$own" in "$k"*) ;; *) printf '%s\n' "$k" ;; esac
  done
}
for mode in CurrentUser AllUsers; do
  if [ "$mode" = CurrentUser ]; then
    hive=HKCU dir="$(winvar LOCALAPPDATA)\\Programs\\Vorlix" menu="$(winvar APPDATA)"
  else
    hive=HKLM dir="$(winvar ProgramW6432)\\Vorlix" menu="$(winvar ProgramData)"
  fi
  menu="$menu\\Microsoft\\Windows\\Start Menu\\Programs\\Vorlix.lnk"
  uninst='Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlix'
  own="$hive\\$uninst"
  keys >"$work/keys.before"
  wine "$setup" /S "/$mode"
  wineserver -w
  for f in vorlix.exe vorlix-cli.exe Qt6Widgets.dll platforms/qwindows.dll uninstall.exe; do
    [ -s "$(unix "$dir")/$f" ] || fail "$mode: $f nicht in $dir"
  done
  [ -s "$(unix "$menu")" ] || fail "$mode: kein Eintrag im Startmenü ($menu)"
  wine "$(unix "$dir")/vorlix-cli.exe" --help | grep -q export || fail "$mode: vorlix-cli.exe --help"
  keys >"$work/keys.after"
  comm -13 "$work/keys.before" "$work/keys.after" >"$work/added"
  grep -qxF "$own" "$work/added" || fail "$mode: kein Eintrag $own"
  [ -z "$(others <"$work/added")" ] || fail "$mode: neue Registry-Schlüssel: $(others <"$work/added")"
  wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlix" /v DisplayName >/dev/null 2>&1 ||
    fail "$mode: kein Eintrag zum Deinstallieren"

  wine "$(unix "$dir")/uninstall.exe" /S "/$mode"
  wineserver -w
  [ ! -e "$(unix "$dir")" ] || fail "$mode: $dir nach der Deinstallation noch da: $(ls -R "$(unix "$dir")")"
  [ ! -e "$(unix "$menu")" ] || fail "$mode: Startmenü-Eintrag nach der Deinstallation noch da"
  keys >"$work/keys.after"
  [ -z "$(comm -23 "$work/keys.before" "$work/keys.after")" ] ||
    fail "$mode: Registry-Schlüssel gelöscht: $(comm -23 "$work/keys.before" "$work/keys.after")"
  [ -z "$(comm -13 "$work/keys.before" "$work/keys.after" | others)" ] ||
    fail "$mode: Registry nach der Deinstallation verändert: $(comm -13 "$work/keys.before" "$work/keys.after")"
  ! grep -qxF "$own" "$work/keys.after" || fail "$mode: $own nach der Deinstallation noch da"
done
echo "Zip und Installer unter Wine: in Ordnung ($(basename "$zip"), $(basename "$setup"))"

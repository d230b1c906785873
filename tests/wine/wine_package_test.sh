#!/bin/sh
# The Windows packages under Wine, as a user gets them and where a user runs
# them: on drive C:, not from the build on Z:. The zip, unpacked into a folder
# on C:, holds the programs, the DLLs, LIESMICH.txt (UTF-8 with a byte-order
# mark, CR LF), Vorlix's licence and the others, and the editor's window test
# passes on its vorlix.exe. The installer, silent, for this user
# (%LOCALAPPDATA%\Programs\Vorlix), for all users (C:\Program Files\Vorlix) and
# into a folder given with /D=: the programs land there, the window test passes
# on the installed vorlix.exe, the Start-menu entries "Vorlix" and
# "Vorlix-Eingabeaufforderung" are there (the latter's command finds
# vorlix-cli), no menu entry reaches the desktop running the test, its own
# uninstall entry is the only registry key it adds, and its uninstaller leaves
# nothing of it behind. Its Start-menu folder "Vorlix" holds the editor,
# LIESMICH and the uninstaller; the uninstall entry names the size and the
# update page; every German text of the installer says "Du", as the program.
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
# Without menu entries of the installed programs on the desktop running the
# test (scripts/wine.sh turns winemenubuilder off).
. "$here/../../scripts/wine.sh"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
# Menu and data folders of this test alone: it judges only the entries it made.
export VORLIX_WINE_DESKTOP="$work/desktop"
wine_start
fail() { echo "FAIL: $*" >&2; exit 1; }

"$here/../../scripts/package-windows.sh" "$build" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log" >&2; fail "package-windows.sh"; }
zip=$(ls "$build"/package/vorlix-*-windows-x64.zip)

# "Du", not "Sie": the installer's texts as makensis reads them (NSIS's own
# German of MUI's pages, each later definition taking the place of an earlier
# one), and NSIS's built-in texts, each of which says "Sie" unless replaced.
nsi="$here/../../packaging/windows/vorlix.nsi"
makensis -PPO -NOCD -INPUTCHARSET UTF8 -DVERSION=0.0.0 -DSTAGE="$build/package/Vorlix" -DOUTFILE=x.exe \
  -DSIZE_KB=1 -DURL=u "$nsi" >"$work/installer.nsi" 2>&1 || fail "makensis -PPO: $(tail -n 5 "$work/installer.nsi")"
formal=$(awk '
  FNR == NR { if ($0 ~ /^# \^/) { n = $2; getline; if ($0 ~ /Sie |Ihr/) builtin[n] = 1 } next }
  /^LangString / {
    line = $0; sub(/^LangString +/, "", line)
    name = line; sub(/ .*/, "", name); gsub(/"/, "", name)
    sub(/^[^ ]+ +/, "", line); lang = line; sub(/ .*/, "", lang)
    if (tolower(lang) !~ /lang_german/) next
    sub(/^[^ ]+ +/, "", line); text[name] = line
  }
  END {
    for (n in builtin) if (!(n in text)) print n
    for (n in text) if (text[n] ~ /(^|[^A-Za-z])(Sie|Ihr|Ihre|Ihrem|Ihren|Ihnen)[^a-z]/) print n
  }' "/usr/share/nsis/Contrib/Language files/German.nlf" "$work/installer.nsi")
[ -z "$formal" ] || fail "der Installer sagt \"Sie\": $(echo $formal)"
# The components page lists each section by its name in a narrow box that
# cuts what does not fit ("Eingabeaufforderung für v…"): 20 characters fit.
long=$(sed -n 's/^Section "\([^"-][^"]*\)".*/\1/p' "$work/installer.nsi" | grep -vx Uninstall | awk 'length($0) > 20')
[ -z "$long" ] || fail "Komponenten mit zu langem Namen: $long"
setup=$(ls "$build"/package/vorlix-*-windows-x64-setup.exe)

unix() { winepath -u "$1" 2>/dev/null; }
winvar() { wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
version=$(basename "$zip" | sed 's/^vorlix-\(.*\)-windows-x64\.zip$/\1/')
# Menu entries Wine would make for the desktop (this test's own folders).
menus="$XDG_DATA_HOME/applications/wine"

# 1. The zip, unpacked on C: as a user does.
zipdir='C:\Vorlix aus dem Zip'
zipfolder=$(unix "$zipdir")
rm -rf "$zipfolder"
mkdir -p "$zipfolder"
(cd "$zipfolder" && cmake -E tar xf "$zip")
trap 'wine_stop; rm -rf "$work" "$zipfolder"' EXIT
unpacked="$zipfolder/Vorlix"
for f in vorlix.exe vorlix-cli.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
         platforms/qwindows.dll styles/qwindowsvistastyle.dll LIESMICH.txt LIZENZ.txt \
         Lizenzen/Qt-LGPL-3.0.txt Lizenzen/libcsv-LGPL-2.1.txt Lizenzen/gettext-COPYING.txt \
         Lizenzen/libxlsxwriter-License.txt Lizenzen/expat-COPYING.txt Lizenzen/expat-copyright.txt \
         Lizenzen/zlib-copyright.txt; do
  [ -s "$unpacked/$f" ] || fail "$f fehlt im Zip"
done
# Text files for Notepad: CR LF on every line; the German one UTF-8 with a BOM.
[ "$(head -c 3 "$unpacked/LIESMICH.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "LIESMICH.txt ohne Byte-Order-Mark"
grep -q 'Lizenz' "$unpacked/LIESMICH.txt" || fail "LIESMICH.txt nennt keine Lizenz"
for f in "$unpacked"/*.txt "$unpacked"/Lizenzen/*.txt; do
  [ -z "$(grep -nv "$(printf '\r')\$" "$f" | head -n 1)" ] || fail "$(basename "$f") hat Zeilen ohne CR LF"
done
grep -q 'GNU GENERAL PUBLIC LICENSE' "$unpacked/LIZENZ.txt" || fail "LIZENZ.txt ist nicht die GPL"
# Version information as Explorer shows it (UTF-16 strings of the resource).
info=$(strings -el "$unpacked/vorlix-cli.exe")
for want in "vorlix-cli.exe" "$version" "GPL-3.0-or-later"; do
  printf '%s\n' "$info" | grep -qF "$want" || fail "vorlix-cli.exe ohne Versionsangabe \"$want\""
done
wine "$zipdir\\Vorlix\\vorlix-cli.exe" --version | grep -q "^vorlix-cli $version" || fail "vorlix-cli.exe --version"
"$here/wine_window_test.sh" "$zipdir\\Vorlix\\vorlix.exe" "$demo" "$work/shots" ||
  fail "das Fenster aus dem Zip auf C:"
wine_start

# 2. The installer.
# A run cut short (a test that failed half-way, Ctrl+C) may have left an
# install in the prefix: it goes first, so that what this run's installer
# makes is judged alone.
for leftover in "$(winvar LOCALAPPDATA)\\Programs\\Vorlix" "$(winvar ProgramW6432)\\Vorlix" 'C:\Werkzeuge' \
                "$(winvar APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Vorlix" \
                "$(winvar ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs\\Vorlix"; do
  rm -rf "$(unix "$leftover")"
done
for hive in HKCU HKLM; do
  wine reg delete "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlix" /f >/dev/null 2>&1 || true
done
# The registry's keys (HKLM and HKCU), Wine's own and the hardware's left out.
keys() {
  wine_start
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
# The command of the Start-menu entry "Vorlix-Eingabeaufforderung" (what
# cmd.exe gets after /k), run once with cmd /c in a batch file.
console_command() {
  strings -el "$1" | sed -n 's/^.\/k "\(.*\)"$/\1/p'
}
# "Ordner": for this user, into a folder given with /D= (last, unquoted,
# spaces allowed: the command line goes through cmd as a user types it).
for mode in CurrentUser AllUsers Ordner; do
  case $mode in
    CurrentUser) hive=HKCU dir="$(winvar LOCALAPPDATA)\\Programs\\Vorlix" menu="$(winvar APPDATA)" window=yes ;;
    AllUsers) hive=HKLM dir="$(winvar ProgramW6432)\\Vorlix" menu="$(winvar ProgramData)" window=yes ;;
    Ordner) hive=HKCU dir='C:\Werkzeuge\Vorlix Test' menu="$(winvar APPDATA)" window=no ;;
  esac
  menu="$menu\\Microsoft\\Windows\\Start Menu\\Programs\\Vorlix"
  uninst='Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlix'
  own="$hive\\$uninst"
  keys >"$work/keys.before"
  if [ "$mode" = Ordner ]; then
    wine cmd /c "$(winepath -w "$setup") /S /CurrentUser /D=$dir"
    mode=CurrentUser
  else
    wine "$setup" /S "/$mode"
  fi
  wine_wait || fail "$mode: der Installer endet nicht"
  for f in vorlix.exe vorlix-cli.exe Qt6Widgets.dll platforms/qwindows.dll LIZENZ.txt uninstall.exe; do
    [ -s "$(unix "$dir")/$f" ] || fail "$mode: $f nicht in $dir"
  done
  for link in Vorlix.lnk LIESMICH.lnk "Vorlix deinstallieren.lnk" Vorlix-Eingabeaufforderung.lnk; do
    [ -s "$(unix "$menu\\$link")" ] || fail "$mode: kein Eintrag im Startmenü ($menu\\$link)"
  done
  strings -el "$(unix "$menu\\LIESMICH.lnk")" | grep -qi 'LIESMICH.txt' || fail "$mode: LIESMICH.lnk zeigt nicht auf LIESMICH.txt"
  strings -el "$(unix "$menu\\Vorlix deinstallieren.lnk")" | grep -qi 'uninstall.exe' ||
    fail "$mode: \"Vorlix deinstallieren\" zeigt nicht auf uninstall.exe"
  [ ! -e "$menus" ] || [ -z "$(find "$menus" -iname '*vorlix*')" ] ||
    fail "$mode: Wine hat Menüeinträge des Desktops angelegt: $(find "$menus" -iname '*vorlix*')"
  wine "$dir\\vorlix-cli.exe" --help | grep -q export || fail "$mode: vorlix-cli.exe --help"
  command=$(console_command "$(unix "$menu\\Vorlix-Eingabeaufforderung.lnk")")
  [ -n "$command" ] || fail "$mode: Vorlix-Eingabeaufforderung ohne Befehl"
  printf '@echo off\r\n%s\r\necho Ordner: %%CD%%\r\n' "$command" >"$(unix 'C:\vorlix-konsole.cmd')"
  wine cmd /c 'C:\vorlix-konsole.cmd' >"$work/console.out" 2>&1 || true
  rm -f "$(unix 'C:\vorlix-konsole.cmd')"
  grep -q export "$work/console.out" || fail "$mode: vorlix-cli in der Vorlix-Eingabeaufforderung: $(cat "$work/console.out")"
  grep -qF "Ordner: $(winvar USERPROFILE)" "$work/console.out" ||
    fail "$mode: die Vorlix-Eingabeaufforderung öffnet nicht im Benutzerordner: $(cat "$work/console.out")"
  if [ "$window" = yes ]; then
    "$here/wine_window_test.sh" "$dir\\vorlix.exe" "$demo" "$work/shots" ||
      fail "$mode: das Fenster des installierten Programms in $dir"
  fi
  keys >"$work/keys.after"
  comm -13 "$work/keys.before" "$work/keys.after" >"$work/added"
  grep -qxF "$own" "$work/added" || fail "$mode: kein Eintrag $own"
  [ -z "$(others <"$work/added")" ] || fail "$mode: neue Registry-Schlüssel: $(others <"$work/added")"
  wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlix" /v DisplayName >/dev/null 2>&1 ||
    fail "$mode: kein Eintrag zum Deinstallieren"
  # Size and links as "Apps" and "Programme und Features" show them.
  entry=$(wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlix" 2>/dev/null | tr -d '\r')
  size=$(printf '%s\n' "$entry" | sed -n 's/.*EstimatedSize *REG_DWORD *0x\([0-9a-fA-F]*\).*/\1/p')
  [ -n "$size" ] && [ $((0x$size)) -gt 1000 ] || fail "$mode: keine Größe im Eintrag zum Deinstallieren: $entry"
  for value in URLInfoAbout URLUpdateInfo HelpLink; do
    printf '%s\n' "$entry" | grep -q "$value *REG_SZ *[^ ]" || fail "$mode: kein $value im Eintrag zum Deinstallieren"
  done

  # The uninstaller runs on from a copy of itself in the temporary folder.
  wine "$(unix "$dir")/uninstall.exe" /S "/$mode"
  wine_wait || fail "$mode: der Deinstaller endet nicht"
  [ ! -e "$(unix "$dir")" ] || fail "$mode: $dir nach der Deinstallation noch da: $(ls -R "$(unix "$dir")")"
  [ ! -e "$(unix "$menu")" ] || fail "$mode: der Startmenü-Ordner nach der Deinstallation noch da: $(ls "$(unix "$menu")")"
  keys >"$work/keys.after"
  [ -z "$(comm -23 "$work/keys.before" "$work/keys.after")" ] ||
    fail "$mode: Registry-Schlüssel gelöscht: $(comm -23 "$work/keys.before" "$work/keys.after")"
  [ -z "$(comm -13 "$work/keys.before" "$work/keys.after" | others)" ] ||
    fail "$mode: Registry nach der Deinstallation verändert: $(comm -13 "$work/keys.before" "$work/keys.after")"
  ! grep -qxF "$own" "$work/keys.after" || fail "$mode: $own nach der Deinstallation noch da"
done
rmdir "$(unix 'C:\Werkzeuge')"
echo "Zip und Installer unter Wine: in Ordnung ($(basename "$zip"), $(basename "$setup"))"

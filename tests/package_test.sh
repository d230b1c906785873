#!/bin/sh
# Builds the Debian package, unpacks it into a scratch root and runs the
# programs from there, as an installed system would.
# usage: package_test.sh BUILD_DIR
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/vorlix_*.deb)
dpkg-deb --info "$deb" | grep -q 'Depends:.*libqt6widgets6' || { echo "Depends lacks Qt 6 Widgets"; exit 1; }
dpkg-deb --info "$deb" | grep -q 'Depends:.*fonts-wine' || { echo "Depends lacks fonts-wine"; exit 1; }
dpkg -x "$deb" "$scratch/root"
root=$scratch/root

"$root/usr/bin/vorlix-cli" --help | grep -q export
"$root/usr/bin/vorlix" --help >/dev/null
dpkg-deb --info "$deb" | grep -q 'Depends:.*libexpat1' || { echo "Depends lacks libexpat1 (workbooks)"; exit 1; }
# The installed program writes and reads workbooks.
cp -r "$build/demo/game" "$scratch/game"
"$root/usr/bin/vorlix-cli" --install-dir "$scratch/game" export ENG -o "$scratch/eng.xlsx"
"$root/usr/bin/vorlix-cli" --install-dir "$scratch/game" import ENG "$scratch/eng.xlsx" | grep -q '^0 Texte geändert'
for f in usr/share/applications/org.example.vorlix.desktop \
         usr/share/metainfo/org.example.vorlix.metainfo.xml usr/share/doc/vorlix/copyright \
         usr/share/icons/hicolor/16x16/apps/org.example.vorlix.png \
         usr/share/icons/hicolor/32x32/apps/org.example.vorlix.png \
         usr/share/man/man1/vorlix.1.gz usr/share/man/man1/vorlix-cli.1.gz; do
  [ -s "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$root/usr/share/metainfo/org.example.vorlix.metainfo.xml" ||
  { echo "metainfo without the licence"; exit 1; }
grep -qx 'License: GPL-3+' "$root/usr/share/doc/vorlix/copyright" || { echo "no GPL-3+ in the copyright file"; exit 1; }
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.vorlix.metainfo.xml" >/dev/null
zcat "$root/usr/share/man/man1/vorlix-cli.1.gz" | grep -q '^\.SH NAME'
echo "package ok: $(basename "$deb")"

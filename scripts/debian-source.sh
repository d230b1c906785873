#!/bin/sh
# Takes one Debian source package with Debian's own client and unpacks it:
#   scripts/debian-source.sh PACKAGE=VERSION DSC_SHA256 DEST
# DEST becomes the unpacked source tree.
#
# The deb-src entries are made from this machine's own apt sources, in a
# private apt state in a temporary folder that is removed afterwards: the
# system's sources, lists and lock stay untouched. apt checks the files
# against the signed index, this script the checksum of the .dsc, and
# dpkg-source every file against the checksums in the .dsc.
set -eu

if [ $# -ne 3 ]; then
  echo "Aufruf: $0 PAKET=VERSION DSC_SHA256 ZIELORDNER" >&2
  exit 2
fi
spec=$1
dsc_sha256=$2
dest=$3
package=${spec%%=*}
version=${spec#*=}
dsc=${package}_${version#*:}.dsc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

apt="$work/apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$f" > "$apt/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f" >> "$apt/sources.list.d/derived.list"
done
set -- -o Dir::Etc::SourceList=/dev/null \
  -o Dir::Etc::SourceParts="$apt/sources.list.d" \
  -o Dir::State::Lists="$apt/lists" \
  -o Dir::Cache="$apt/cache" \
  -o Debug::NoLocking=true
# apt's unprivileged download user cannot write into this private folder.
[ "$(id -u)" -eq 0 ] && set -- "$@" -o APT::Sandbox::User=root
apt-get "$@" -q update >"$work/update.log" 2>&1 || { cat "$work/update.log" >&2; exit 1; }
mkdir -p "$work/src"
(cd "$work/src" && apt-get "$@" -q source --download-only "$package=$version" >"$work/source.log" 2>&1) ||
  { cat "$work/source.log" >&2; exit 1; }
actual=$(sha256sum "$work/src/$dsc" | cut -d' ' -f1)
if [ "$actual" != "$dsc_sha256" ]; then
  echo "$dsc: Prüfsumme $actual, erwartet $dsc_sha256" >&2
  exit 1
fi
(cd "$work/src" && dpkg-source --require-strong-checksums -x "$dsc" unpacked >"$work/unpack.log" 2>&1) ||
  { cat "$work/unpack.log" >&2; exit 1; }
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv "$work/src/unpacked" "$dest"

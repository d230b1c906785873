#!/bin/sh
# Cross-compiles the text and install libraries and vorlix-cli for Windows
# with mingw-w64, so that the Windows code paths always build.
# libcsv has no mingw package in Debian: its source comes from Debian's archive.
set -eu
cd "$(dirname "$0")/.."
out=${1:-build-mingw}

csv_version=3.0.3
csv_tar=libcsv_${csv_version}+dfsg.orig.tar.gz
csv_sha=06fddfaca720a4be7603bad63eb1833bca5b6c5a69b42b1c518a02cda2a73aef
mkdir -p "$out/deps"
if [ ! -f "$out/deps/libcsv-$csv_version/libcsv.c" ]; then
  curl -sfL -o "$out/deps/$csv_tar" "https://deb.debian.org/debian/pool/main/libc/libcsv/$csv_tar"
  echo "$csv_sha  $out/deps/$csv_tar" | sha256sum -c --quiet
  tar -xzf "$out/deps/$csv_tar" -C "$out/deps"
fi

# CLI11 is header-only; copy it so that the host's /usr/include stays out of the build.
mkdir -p "$out/deps/cli11"
cp -r /usr/include/CLI "$out/deps/cli11/"

cmake -S . -B "$out" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release \
  -DVORLIX_WERROR=ON \
  -DVORLIX_BUILD_GUI=OFF -DVORLIX_BUILD_TESTS=OFF -DVORLIX_BUILD_BENCH=OFF \
  -DVORLIX_LIBCSV_SOURCE_DIR="$PWD/$out/deps/libcsv-$csv_version" \
  -DVORLIX_CLI11_INCLUDE_DIR="$PWD/$out/deps/cli11"
cmake --build "$out"
file "$out/cli/vorlix-cli.exe"

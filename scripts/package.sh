#!/bin/sh
# Installs what is missing, builds a release and makes the Debian package
# build/vorlix_<version>_amd64.deb.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_MAN_PAGES=ON
cmake --build build
(cd build && cpack -G DEB)
ls build/vorlix_*.deb

#!/bin/sh
# Installs what is missing, builds everything and runs every test.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIX_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
./scripts/sanitize.sh build-asan

# Each fuzz target for a bounded time (20 s each) on its made-up seeds.
./scripts/fuzz.sh build-fuzz 20

# The Windows code paths of the libraries and vorlix-cli must keep compiling.
./scripts/cross-windows.sh build-mingw

#!/bin/sh
# Installs what is missing, builds everything and runs every test.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

# A folder of its own: scripts/run.sh builds build/ as a Release build.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIX_WERROR=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
./scripts/sanitize.sh build-asan

# Each fuzz target for a bounded time (20 s each) on its made-up seeds.
./scripts/fuzz.sh build-fuzz 20

# Windows: vorlix.exe and vorlix-cli.exe built with mingw-w64 (the first run
# builds Qt for Windows into a cache outside the clone, about 15 minutes),
# their tests under Wine (the Linux vorlix-cli on the same Wine prefixes),
# then the zip and the installer.
./scripts/cross-windows.sh build-mingw
# Left out there: the suites of the Linux path mapping (Wine prefix, POSIX
# paths and permissions), PO (no gettext library for mingw in Debian), and
# read-only files (Wine run as root writes them anyway).
VORLIX_HOST_CLI="$PWD/build-test/cli/vorlix-cli" ctest --test-dir build-mingw --output-on-failure \
  -E '^(WinePrefix|NativePath|HostileFileNames|Codes/HostileCode|Folders/HostileInstallDir|CliPo)[./]|ReadOnlyTarget|FileErrorsHaveTheirKindAndText'
./scripts/package-windows.sh build-mingw

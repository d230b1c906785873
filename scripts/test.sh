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

# Each fuzz target replays its kept corpus, then runs for a bounded time (20 s each).
./scripts/fuzz.sh build-fuzz 20

# Windows: Qt for Windows and the libraries of the formats (built once into a
# cache outside the clone, about half an hour on 2 cores the first time), the
# editor, vorlix-cli.exe and the tests, built with mingw-w64 and run under
# Wine: the suites, vorlix-cli.exe against the registry, the editor's window
# in Xvfb, and the zip and the installer built and tried (the Linux vorlix-cli
# on the same Wine prefixes).
./scripts/cross-windows.sh build-mingw
# What cannot run there (POSIX path mapping, symbolic links, names Windows
# does not allow) skips itself with its reason, beside the test.
status=0
VORLIX_HOST_CLI="$PWD/build-test/cli/vorlix-cli" ctest --test-dir build-mingw --output-on-failure || status=$?
# A test stopped at its time limit leaves its Wine server running: it ends here.
(export WINEPREFIX="$PWD/build-mingw/wine" && . ./scripts/wine.sh && wine_stop)
exit $status

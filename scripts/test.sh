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

# Windows: Qt for Windows (built once into a cache outside the clone, about
# 25 minutes on 2 cores the first time), the editor, vorlix-cli.exe and the
# tests, built with mingw-w64 and run under Wine: the suites, vorlix-cli.exe
# against the registry, the editor's window in Xvfb, and the zip and the
# installer built and tried (the Linux vorlix-cli on the same Wine prefixes).
./scripts/cross-windows.sh build-mingw
# Left out there: the suites of the Linux path mapping (Wine prefix, POSIX
# paths and permissions), PO and workbooks (no gettext, libxlsxwriter or
# liborcus for mingw in Debian), symbolic links (Wine makes none), stale temporaries of process 1
# (init on Linux, no process under Wine) and two message tests whose expected
# paths are spelt with "/".
VORLIX_HOST_CLI="$PWD/build-test/cli/vorlix-cli" ctest --test-dir build-mingw --output-on-failure \
  -E '^(WinePrefix|NativePath|HostileFileNames|Codes/HostileCode|Folders/HostileInstallDir|CliPo|CliWorkbook)[./]|SaveLanguage.LinkedLanguageFiles|SaveLanguage.RemovesOwnStaleTemporaries|Cli.ReportsUsageAndFileErrors|Cli.PrintsEachErrorOnceWithItsPlace'

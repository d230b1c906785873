#!/bin/sh
# vorlix-cli's console output under Wine: the suites' console tests, which
# need a console window, and Wine opens one only with an X server. Run in
# Xvfb; there a console that cannot be made is a failure, not a skip.
#
# usage: wine_console_test.sh VORLIX_CLI_TESTS.EXE
# WINEPREFIX names the prefix. Exits 77 (skipped) when Wine or Xvfb is missing.
set -eu

for tool in wine Xvfb; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool fehlt"; exit 77; }
done
[ $# -eq 1 ] || { echo "Aufruf: $0 VORLIX_CLI_TESTS.EXE" >&2; exit 2; }
: "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
# The server is started inside Xvfb: one of an earlier test knows no X display.
status=0
. "$(dirname "$0")/../support/xvfb.sh"
export VORLIX_NEED_CONSOLE=1
xvfb_run \
  "$(dirname "$0")/../../scripts/wine-run.sh" "$1" --gtest_filter='CliOutput.*Console*' --gtest_brief=1 </dev/null ||
  status=$?
exit $status

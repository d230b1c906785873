#!/bin/sh
# Runs one Windows program under Wine, as the build (the demo game) and the
# test suites do: the prefix's own server kept for the whole run.
#   WINEPREFIX=PREFIX scripts/wine-run.sh PROGRAM.EXE [ARGUMENT...]
set -u
. "$(dirname "$0")/wine.sh"
: "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
# wine_start ends the prefix's server, and with it the programs of another
# run in the same prefix (the build starts its Windows programs in parallel):
# one run at a time per prefix.
mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX/.vorlix-run.lock"
flock 9
wine_start
status=0
wine_fixed_layout wine "$@" || status=$?
wine_stop
exit $status

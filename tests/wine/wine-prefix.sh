#!/bin/sh
# The Wine prefix the Wine tests share within one test run.
#   wine-prefix.sh setup FOLDER    a fresh prefix in FOLDER (wineboot takes tens of seconds)
#   wine-prefix.sh cleanup FOLDER  stops its wineserver, so that nothing outlives the run
set -eu
action=$1
export WINEPREFIX="$2"
export WINEDEBUG=-all
case "$action" in
setup)
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot -i
    # Until the server ends, the registry lives only in its memory.
    wineserver -w
    test -f "$WINEPREFIX/system.reg"
    ;;
cleanup)
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    ;;
esac

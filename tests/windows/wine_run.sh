#!/bin/sh
# Runs a Windows program under wine, headless, in the given prefix:
#   wine_run.sh PREFIX PROGRAM [ARGUMENTS...]
# PROGRAM is wine's own wineboot, "down" (end the prefix's wine server, if
# one still runs) or a Windows program's file.
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case "$1" in
  wineboot) exec "$@" ;;
  down) wineserver --kill 2>/dev/null || true ;;
  *) exec wine "$@" ;;
esac

#!/bin/sh
# Runs a Winelib test program on a private 8-bit PseudoColor display (a
# palette screen) with Wine's X11 driver, in a prefix of its own:
#   on8bitdisplay.sh SOURCE_DIR BUILD_DIR bin/NAME.exe [arguments]
. "$1/tools/wine/env.sh"
sw_wine_env "$2" x11-8 || exit 1
shift 2
exe=$1
shift
[ -f "$exe.so" ] && exe="$exe.so"
# One program at a time; the wineserver ends with its display.  Output
# goes through a file: Wine's services keep inherited handles open.
(
    flock 9
    out=$(mktemp)
    sw_no_aslr xvfb-run -a -s "-screen 0 640x480x8" wine "$exe" "$@" >"$out" 2>&1 </dev/null
    rc=$?
    cat "$out"
    rm -f "$out"
    "$SW_WINESERVER" -k 2>/dev/null
    "$SW_WINESERVER" -w 2>/dev/null
    exit $rc
) 9>"$WINEPREFIX.run.lock"

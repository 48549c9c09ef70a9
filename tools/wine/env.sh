# Wine environment of the project: sourced by ./run, ./test and the test
# runner.  sw_wine_env BUILD_DIR DRIVER  (DRIVER: null or x11)
# sets WINEPREFIX to the project's own prefix for that graphics driver and
# makes the prefix on first use.  (x11-8: the X11 driver in a prefix of its
# own, for programs run on an 8-bit palette display.)

sw_wine_env() {
    sw_build_dir=$1
    sw_driver=${2:-null}
    case $sw_driver in
        null) WINEPREFIX="$sw_build_dir/wineprefix" ;;
        x11)  WINEPREFIX="$sw_build_dir/wineprefix-x11" ;;
        x11-8) WINEPREFIX="$sw_build_dir/wineprefix-x11-8"; sw_driver=x11 ;;
        *) echo "unknown Wine graphics driver: $sw_driver" >&2; return 1 ;;
    esac
    export WINEPREFIX
    export WINEARCH=win64
    export WINEDEBUG=-all
    # No Mono or Gecko download is ever attempted.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    SW_WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
    export SW_WINESERVER
    sw_wine_prefix "$sw_driver"
}

sw_wine_prefix() {
    [ -f "$WINEPREFIX/.sw-ready-2" ] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.sw-ready-2" ]; then
            [ -d "$WINEPREFIX" ] && "$SW_WINESERVER" -k 2>/dev/null
            rm -rf "$WINEPREFIX"
            echo "Making Wine prefix $WINEPREFIX ($1 graphics driver)" >&2
            DISPLAY= wineboot -i >/dev/null 2>&1
            wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$1" /f >/dev/null 2>&1
            # A crash ends the program with its exception code at once,
            # instead of starting the debugger.
            wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
            wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d "" /f >/dev/null 2>&1
            "$SW_WINESERVER" -w
            touch "$WINEPREFIX/.sw-ready-2"
        fi
    ) 9>"$WINEPREFIX.lock"
}

# sw_wine_start: starts the prefix's wineserver to stay until killed, and
# lets a process with no standard handles start Wine's services, so that
# they never hold a caller's output pipe open.
sw_wine_start() {
    "$SW_WINESERVER" -p </dev/null >/dev/null 2>&1
    wine cmd /c exit 0 </dev/null >/dev/null 2>&1
}

# Wine environment of the project: sourced by ./run, ./test and the test
# runner.  sw_wine_env BUILD_DIR DRIVER  (DRIVER: null, x11, x11-test or
# x11-8) sets WINEPREFIX to the project's own prefix for that graphics driver
# and makes the prefix on first use.  (x11: the prefix of ./run, for a display
# with a window manager; x11-test: the X11 driver on the tests' virtual
# displays; x11-8: the X11 driver in a prefix of its own, for programs run on
# an 8-bit palette display.)

sw_wine_env() {
    sw_build_dir=$1
    sw_driver=${2:-null}
    case $sw_driver in
        null) WINEPREFIX="$sw_build_dir/wineprefix" ;;
        x11)  WINEPREFIX="$sw_build_dir/wineprefix-x11" ;;
        x11-test) WINEPREFIX="$sw_build_dir/wineprefix-x11-test" ;;
        x11-8) WINEPREFIX="$sw_build_dir/wineprefix-x11-8"; sw_driver=x11-test ;;
        *) echo "unknown Wine graphics driver: $sw_driver" >&2; return 1 ;;
    esac
    export WINEPREFIX
    export WINEARCH=win64
    # SW_WINEDEBUG: Wine's debug channels for a developer's run.
    export WINEDEBUG=${SW_WINEDEBUG:--all}
    # No Mono or Gecko download is ever attempted.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    SW_WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
    export SW_WINESERVER
    sw_wine_prefix "$sw_driver"
}

# sw_no_aslr COMMAND...: runs a Wine command (and every Wine process it
# starts) without address-space randomisation.  Debian's wine64 comes
# without Wine's preloader, which would reserve Windows' fixed addresses
# before anything else is mapped.  The loader is linked at 0x7d000000 and
# the kernel starts its heap at a random place in the gigabyte above it; in
# about one start in 7000 the heap covers 0x7ffe0000, the fixed address of
# the shared user data page, and the program ends with status 1 before its
# first line ("failed to map the shared user data: c0000018", hidden by
# WINEDEBUG=-all).  Without randomisation the heap starts right after the
# loader, far below that page.
sw_no_aslr() {
    setarch "$(uname -m)" -R "$@"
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
            DISPLAY= sw_no_aslr wineboot -i >/dev/null 2>&1
            sw_no_aslr wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "${1%-test}" /f >/dev/null 2>&1
            # The tests' displays have no window manager: Wine's windows
            # are not managed there, else every top-level window that hides
            # waits two seconds for a window manager to withdraw it.
            if [ "$1" = x11-test ]; then
                sw_no_aslr wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
            fi
            # A crash ends the program with its exception code at once,
            # instead of starting the debugger.
            sw_no_aslr wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
            sw_no_aslr wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d "" /f >/dev/null 2>&1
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
    sw_no_aslr wine cmd /c exit 0 </dev/null >/dev/null 2>&1
}

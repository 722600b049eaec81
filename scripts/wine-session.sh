# Sourced by the project's scripts: a virtual display when none is set, the Wine prefix of a
# build tree, and one wineserver kept alive for the whole run. `wine_session_end` undoes it.
#
#   wine_session_begin <build dir> [prefix]     (prefix: default <build dir>/wineprefix)

wine_session_begin() {
    mkdir -p "$1"
    build_dir=$(cd "$1" && pwd)
    export WINEPREFIX="${2:-$build_dir/wineprefix}"
    case "$WINEPREFIX" in /*) ;; *) WINEPREFIX="$PWD/$WINEPREFIX" ;; esac
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    WINE_SESSION_XVFB_PID=""
    if [ -z "${DISPLAY:-}" ]; then
        # Two sessions starting at once may pick the same free number; the one whose server
        # lost the race (its lock file names the other server) moves on to the next number,
        # so two test runs never share one display and its focus.
        n=89
        while [ -z "$WINE_SESSION_XVFB_PID" ]; do
            n=$((n + 1))
            if [ $n -gt 190 ]; then echo "wine-session: no free display for Xvfb" >&2; return 1; fi
            if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
            Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
            pid=$!
            i=0
            until [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; do
                kill -0 "$pid" 2>/dev/null || break
                i=$((i + 1))
                if [ $i -gt 100 ]; then
                    kill "$pid" 2>/dev/null
                    echo "wine-session: Xvfb did not start" >&2
                    return 1
                fi
                sleep 0.1
            done
            if kill -0 "$pid" 2>/dev/null; then WINE_SESSION_XVFB_PID=$pid; fi
        done
        export DISPLAY=":$n"
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine-session: creating the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
    fi
    # This Wine does not pick up the symbol font of its own font package, so caption buttons would
    # show letters; the prefix's font folder is where it looks.
    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
    fi
    # No window manager runs on the virtual display: unmanaged windows spare Wine its two-second
    # wait for one each time a window is hidden.
    if ! grep -qs '"Managed"="N"' "$WINEPREFIX/user.reg"; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
        wineserver -w
    fi
    wineserver -p
}

wine_session_end() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "${WINE_SESSION_XVFB_PID:-}" ]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
    fi
}

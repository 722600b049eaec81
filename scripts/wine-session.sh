# Sourced by the project's scripts: a virtual display when none is set, the Wine prefix of a
# build tree, and one wineserver kept alive for the whole run. `wine_session_end` undoes it.
#
#   wine_session_begin <build dir> [prefix]     (prefix: default <build dir>/wineprefix)
#
# The build tree's own prefix, the one the tests run in, is made as clean as Windows (see
# wine_session_clean_system_folders); a prefix given by the caller is left as it is.

# Debian's Wine links some of its own DLLs (user32 among them) against MinGW's zlib1.dll and puts
# a copy into the system folders of every prefix (again when it updates one); Windows has none.
# The test prefix goes without it, so a program that needs it fails to start here as it does on
# Windows, and Wine's own DLLs find theirs in a folder of the build tree that holds nothing else:
# WINESYSTEMDLLPATH is searched only for what system DLLs import, never for a program's own
# imports. (Wine's whole DLL folder there would make Wine load its other DLLs twice, from two
# paths, and imm32 then fails to start.) Every Wine process after the removal needs that
# variable; the function exports it.
wine_session_clean_system_folders() {
    for dir in /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows; do
        if [ -f "$dir/zlib1.dll" ]; then
            mkdir -p "$build_dir/wine-system-dlls"
            cp "$dir/zlib1.dll" "$build_dir/wine-system-dlls/zlib1.dll"
            export WINESYSTEMDLLPATH="$build_dir/wine-system-dlls"
            for sys in system32 syswow64; do
                rm -f "$WINEPREFIX/drive_c/windows/$sys/zlib1.dll"
            done
            return 0
        fi
    done
}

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
    wine_session_prefix "$WINEPREFIX" win32
    if [ -z "${2:-}" ]; then wine_session_clean_system_folders; fi
    wineserver -p
}

# wine_session_prefix <prefix> <win32|win64>: creates the prefix when it is missing, as a
# 32-bit Windows or a 64-bit one (where 32-bit programs run as on 64-bit Windows: Program Files
# (x86), SysWOW64, Wow6432Node), and prepares it for our displays. Once Debian's wine64 is
# installed a new prefix is 64-bit unless WINEARCH says otherwise, so the test prefix names its
# kind; WINEARCH is exported, since Wine refuses a prefix of the other kind.
wine_session_prefix() {
    export WINEPREFIX="$1" WINEARCH="$2"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine-session: creating the Wine prefix $WINEPREFIX ($WINEARCH)"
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
}

wine_session_end() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "${WINE_SESSION_XVFB_PID:-}" ]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
    fi
}

#!/bin/bash
# The main job: sets the machine up, builds and packages the product into dist/, and runs
# dist/setup.exe under Wine.
#   - With a display (DISPLAY set), you walk through the wizard yourself.
#   - Without one, a virtual display is started and the wizard is walked with its defaults by our
#     UI driver; every window is saved as a PNG in build/screenshots/install, the installed game is
#     started and photographed, and the script prints where the product went.
# The product goes into the Wine prefix build/userprefix (or $WINEPREFIX when you set it).
# scripts/uninstall-game.sh removes it again.
#
# It prints one line per stage (set-up, build, package, install); what the tools print goes to
# build/install-game.log, whose path a failed stage names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/stages.sh"
log="$root/build/install-game.log"
stages_begin "$log"

build() {
    cmake -S "$root" -B "$root/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
    cmake --build "$root/build/win" -j "$(nproc)" --target setup uninstall Pebrix product_walk
}

stage set-up "$root/scripts/setup-machine.sh"
stage build build
stage package cmake --build "$root/build/win" --target dist

prefix="${WINEPREFIX:-$root/build/userprefix}"
headless=0
[ -z "${DISPLAY:-}" ] && headless=1

. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
if ! wine_session_begin "$root/build/win" "$prefix" >>"$log" 2>&1; then
    echo "install  failed: no Wine session (its output: $log)"
    exit 1
fi
# A fresh Wine prefix knows notepad's "txtfile" class but not the .txt extension, so the Finish
# page's "view the readme" box would get the shell's "no program" box; Windows always has it.
if ! wine reg query 'HKCR\.txt' >/dev/null 2>&1; then
    wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1 || true
fi

if [ $headless -eq 0 ]; then
    echo "install  dist/setup.exe on $DISPLAY (Wine prefix $WINEPREFIX)"
    # Waits for setup and for the game its Finish page may start: the session ends after them.
    wine "$root/build/win/tools/walk/product_walk.exe" attend "$root/dist" >/dev/null 2>&1 </dev/null || true
    exit 0
fi

shots="$root/build/screenshots/install"
rm -rf "$shots"
mkdir -p "$shots"
export PEBRIX_SCREENSHOT_DIR="$shots"
out=$(mktemp)
status=0
wine "$root/build/win/tools/walk/product_walk.exe" install "$root/dist" >"$out" 2>>"$log" </dev/null || status=$?
if [ $status -eq 0 ]; then echo "install  done"; else echo "install  failed (exit code $status; its output: $log)"; fi
# The walk prints ANSI text.
iconv -f WINDOWS-1252 -t UTF-8 "$out" || true
rm -f "$out"
echo "Screenshots: $shots"
exit $status

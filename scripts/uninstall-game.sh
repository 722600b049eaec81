#!/bin/bash
# Removes the product installed by scripts/install-game.sh through its registered uninstaller.
#   - With a display (DISPLAY set), you answer the uninstaller yourself.
#   - Without one, the dialogs are answered with their defaults by our UI driver and every window
#     is saved as a PNG in build/screenshots/uninstall; the script prints what the removal said
#     and whether anything of the product is still registered.
# The product is taken from the Wine prefix build/userprefix (or $WINEPREFIX when you set it).
#
# It prints one line per stage (build, uninstall); what the tools print goes to
# build/uninstall-game.log, whose path a failed stage names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/stages.sh"
log="$root/build/uninstall-game.log"
stages_begin "$log" 9

stage build cmake --build "$root/build/win" --target product_walk

prefix="${WINEPREFIX:-$root/build/userprefix}"
headless=0
[ -z "${DISPLAY:-}" ] && headless=1

. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
if ! wine_session_begin "$root/build/win" "$prefix" >>"$log" 2>&1; then
    echo "uninstall failed: no Wine session (its output: $log)"
    exit 1
fi

if [ $headless -eq 0 ]; then
    echo "uninstall the registered uninstaller on $DISPLAY (Wine prefix $WINEPREFIX)"
    # Waits for the uninstaller's relaunched copy too: the session ends after it. The first
    # start's exit code says nothing of the removal (it hands over and ends), so none is shown.
    wine "$root/build/win/tools/walk/product_walk.exe" attend-uninstall >>"$log" 2>&1 </dev/null || true
    exit 0
fi

shots="$root/build/screenshots/uninstall"
rm -rf "$shots"
mkdir -p "$shots"
export PEBRIX_SCREENSHOT_DIR="$shots"
out=$(mktemp)
status=0
wine "$root/build/win/tools/walk/product_walk.exe" uninstall >"$out" 2>>"$log" </dev/null || status=$?
if [ $status -eq 0 ]; then echo "uninstall done"; else echo "uninstall failed (exit code $status; its output: $log)"; fi
# The walk prints ANSI text.
iconv -f WINDOWS-1252 -t UTF-8 "$out" || true
rm -f "$out"
echo "Screenshots: $shots"
exit $status

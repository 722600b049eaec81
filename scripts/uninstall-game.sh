#!/bin/bash
# Removes the product installed by scripts/install-game.sh through its registered uninstaller.
# With a display you answer the uninstaller yourself; without one the dialogs are answered with
# their defaults and photographed into build/screenshots/uninstall.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$root/build/win" --target product_walk >/dev/null

prefix="${WINEPREFIX:-$root/build/userprefix}"
headless=0
[ -z "${DISPLAY:-}" ] && headless=1

. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
wine_session_begin "$root/build/win" "$prefix"

if [ $headless -eq 0 ]; then
    # Waits for the uninstaller's relaunched copy too: the session ends after it.
    status=0
    wine "$root/build/win/tools/walk/product_walk.exe" attend-uninstall </dev/null 2>/dev/null || status=$?
    exit $status
fi

shots="$root/build/screenshots/uninstall"
rm -rf "$shots"
mkdir -p "$shots"
export PEBRIX_SCREENSHOT_DIR="$shots"
out=$(mktemp)
status=0
wine "$root/build/win/tools/walk/product_walk.exe" uninstall >"$out" 2>&1 </dev/null || status=$?
# Wine's sound layer complains on machines without a sound card; the walk prints ANSI text.
grep -a -v '^ALSA lib' "$out" | iconv -f WINDOWS-1252 -t UTF-8 || true
rm -f "$out"
echo "Screenshots: $shots"
exit $status

#!/bin/bash
# The main job: sets the machine up, builds and packages the product into dist/, and runs
# dist/setup.exe under Wine.
#   - With a display (DISPLAY set), you walk through the wizard yourself.
#   - Without one, a virtual display is started and the wizard is walked with its defaults by our
#     UI driver; every window is saved as a PNG in build/screenshots/install, the installed game is
#     started and photographed, and the script prints where the product went.
# The product goes into the Wine prefix build/userprefix (or $WINEPREFIX when you set it).
# scripts/uninstall-game.sh removes it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cmake --build "$root/build/win" --target dist product_walk

prefix="${WINEPREFIX:-$root/build/userprefix}"
headless=0
[ -z "${DISPLAY:-}" ] && headless=1

. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
wine_session_begin "$root/build/win" "$prefix"
# A fresh Wine prefix knows notepad's "txtfile" class but not the .txt extension, so the Finish
# page's "view the readme" box would get the shell's "no program" box; Windows always has it.
if ! wine reg query 'HKCR\.txt' >/dev/null 2>&1; then
    wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1 || true
fi

if [ $headless -eq 0 ]; then
    echo "Starting dist/setup.exe on $DISPLAY (Wine prefix $WINEPREFIX)"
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
wine "$root/build/win/tools/walk/product_walk.exe" install "$root/dist" >"$out" 2>&1 </dev/null || status=$?
# Wine's sound layer complains on machines without a sound card; the walk prints ANSI text.
grep -a -v '^ALSA lib' "$out" | iconv -f WINDOWS-1252 -t UTF-8 || true
rm -f "$out"
echo "Screenshots: $shots"
exit $status

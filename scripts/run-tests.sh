#!/bin/bash
# Runs every test: builds (see build.sh), then the native checks, then the Windows tests under
# Wine on a virtual display of its own (unless DISPLAY is set) and one shared Wine prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"

status=0
# A second build of the shipped folder, in a fresh build folder, must give the same bytes.
"$root/scripts/check-reproducible.sh" "$root/dist" || status=1

. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
wine_session_begin "$root/build/win"

ctest --test-dir "$root/build/native" --output-on-failure -j 2 || status=1
ctest --test-dir "$root/build/win" --output-on-failure -j 2 || status=1
exit $status

#!/bin/sh
# Makes the ready-to-ship setup folder from the build's staging folder (cmake/Package.cmake),
# and the single-file download of it when a name is given:
#   package.sh <setupkit> <staging folder> <dist folder> [<single file>.exe]
# Two builds of one commit give the same dist/: every member carries one time, the commit's
# (SOURCE_DATE_EPOCH when set), which setup gives the installed files.
set -eu
setupkit="$1"; stage="$2"; dist="$3"; single="${4:-}"
root=$(cd "$(dirname "$0")/.." && pwd)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)}
rm -rf "$dist"
if [ -n "$single" ]; then
    rm -f "$single"
    exec "$setupkit" pack --time "$epoch" --single-file "$single" "$stage" "$dist"
fi
exec "$setupkit" pack --time "$epoch" "$stage" "$dist"

#!/bin/sh
# Makes the ready-to-ship setup folder from the build's staging folder (cmake/Package.cmake):
#   package.sh <setupkit> <staging folder> <dist folder>
# Two builds of one commit give the same dist/: every member carries one time, the commit's
# (SOURCE_DATE_EPOCH when set), which setup gives the installed files.
set -eu
setupkit="$1"; stage="$2"; dist="$3"
root=$(cd "$(dirname "$0")/.." && pwd)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)}
rm -rf "$dist"
exec "$setupkit" pack --time "$epoch" "$stage" "$dist"

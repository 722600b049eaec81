#!/bin/bash
# Checks that the packaged setup folder is reproducible: builds dist/ in a fresh build folder of
# its own and compares it byte for byte with a dist/ made by another build (given), or with a
# second fresh build (none given). Names every file that differs or exists in one only; exit
# status 1 then. Needs the machine set up (build.sh does that).
#   check-reproducible.sh [dist folder of another build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
minizip=()
if [ -f "$root/build/win/deps/minizip/unzip.c" ]; then  # spares fetching the source again
    minizip=(-DMINIZIP_SOURCE_DIR="$root/build/win/deps/minizip")
fi
build_dist() {  # <name>: builds the dist target in $work/build-<name>, into $work/dist-<name>
    cmake -S "$root" -B "$work/build-$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" "${minizip[@]}" \
          -DPEBRIX_DIST_DIR="$work/dist-$1" >/dev/null
    cmake --build "$work/build-$1" -j "$(nproc)" --target dist >/dev/null
}
build_dist fresh
if [ $# -ge 1 ]; then
    other=$(cd "$1" && pwd)
else
    build_dist second
    other="$work/dist-second"
fi
status=0
while read -r name; do
    if [ ! -f "$work/dist-fresh/$name" ] || [ ! -f "$other/$name" ]; then
        echo "check-reproducible: $name is made by one of two builds only" >&2
        status=1
    elif ! cmp -s "$work/dist-fresh/$name" "$other/$name"; then
        echo "check-reproducible: $name differs between two builds" >&2
        status=1
    fi
done < <({ (cd "$work/dist-fresh" && find . -type f); (cd "$other" && find . -type f); } |
           sed "s|^[.]/||" | sort -u)
if [ $status -eq 0 ]; then
    echo "check-reproducible: two builds gave the same dist/ ($(find "$other" -type f | wc -l) files)"
fi
exit $status

#!/bin/bash
# Checks that the packaged setup folder is reproducible: builds dist/ twice, each time in a fresh
# build folder of its own, and compares the two byte for byte. Names every file that differs or
# exists in one only; exit status 1 then. Run after setup-machine.sh (build.sh runs it).
#   check-reproducible.sh [jobs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
minizip=()
if [ -f "$root/build/win/deps/minizip/unzip.c" ]; then  # spares fetching the source twice more
    minizip=(-DMINIZIP_SOURCE_DIR="$root/build/win/deps/minizip")
fi
for n in 1 2; do
    cmake -S "$root" -B "$work/build$n" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" "${minizip[@]}" \
          -DPEBRIX_DIST_DIR="$work/dist$n" >/dev/null
    cmake --build "$work/build$n" -j "$jobs" --target dist >/dev/null
done
status=0
while read -r name; do
    if ! cmp -s "$work/dist1/$name" "$work/dist2/$name"; then
        echo "differs: $name"
        status=1
    fi
done < <(cd "$work" && { (cd dist1 && find . -type f); (cd dist2 && find . -type f); } | sort -u)
if [ $status -eq 0 ]; then
    echo "reproducible: two builds gave the same dist/ ($(ls "$work/dist1" | wc -l) files)"
fi
exit $status

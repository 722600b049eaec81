#!/bin/bash
# Sets the machine up and builds everything: the Windows programs (cross build), the packaged
# setup folder dist/ and the native checks. Build trees: build/win and build/native.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-machine.sh"
jobs=$(nproc)
cmake -S "$root" -B "$root/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$root/build/win" -j "$jobs"
# The ready-to-ship setup folder dist/, which the product tests install from.
cmake --build "$root/build/win" --target dist
# The packager's kit kit/: the programs, setupkit.exe, the docs and the sample package.
cmake --build "$root/build/win" --target kit
# The native setupkit carries the single-file program the cross build made.
cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DPEBRIX_SINGLEFILE_STUB="$root/build/win/tools/singlefile/singlefile.exe" >/dev/null
cmake --build "$root/build/native" -j "$jobs"

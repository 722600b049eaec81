#!/bin/bash
# Runs the on-demand benchmark (tests/benchmark/README.md) on the programs as shipped in dist/:
#   ./scripts/benchmark.sh [--rounds N] [--payloads big,mixed,many] [--update-readme]
# Builds first. Uses a Wine prefix of its own under build/benchmark, so the uninstaller's
# restart-time deletions and the payloads never touch the test prefix. Not part of the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"

work="$root/build/benchmark"
mkdir -p "$work"
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
wine_session_begin "$root/build/win" "$work/wineprefix"
python3 "$root/tests/benchmark/run_benchmark.py" "$root/build/win" "$root/dist" "$work" "$@"

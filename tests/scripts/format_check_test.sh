#!/bin/sh
# The formatting check against probe files outside the tree: one as clang-format writes it
# passes, one that is not fails and is named.
set -eu
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-format.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'int main() { return 0; }\n' >"$work/formatted.cpp"
printf 'int  main( ){\nreturn 0;}\n' >"$work/unformatted.cpp"

sh "$check" "$work/formatted.cpp" || { echo "FAIL: a formatted file was rejected"; exit 1; }
status=0
out=$(sh "$check" "$work/formatted.cpp" "$work/unformatted.cpp") || status=$?
if [ "$status" -eq 0 ]; then
    echo "FAIL: an unformatted file passed"
    exit 1
fi
printf '%s\n' "$out" | grep -qF "$work/unformatted.cpp:1" || { echo "FAIL: not named: $out"; exit 1; }
if printf '%s\n' "$out" | grep -qF "$work/formatted.cpp"; then
    echo "FAIL: the formatted file was named: $out"
    exit 1
fi
echo ok

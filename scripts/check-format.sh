#!/bin/sh
# Fails when a C++ file differs from what clang-format makes of it with the repository's
# .clang-format, and names the files with the first place in each.
#   check-format.sh            every tracked C++ file
#   check-format.sh FILE...    just these files (their own folder need not hold a .clang-format)
# Format a file with: clang-format -i FILE
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -eq 0 ]; then
    cd "$root"
    # Tracked files only: a build folder or an editor's back-up is nobody's style. A file deleted
    # but not yet committed is skipped. A tree without git (an unpacked archive): the source
    # folders.
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        files=$(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
    else
        files=$(find common install setup uninstall game tools tests resources -type f \
                \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.c' \))
    fi
    set --
    for file in $files; do
        [ -f "$file" ] && set -- "$@" "$file"
    done
    [ $# -gt 0 ] || { echo "check-format: no tracked C++ files found in $root" >&2; exit 1; }
fi

out=$(clang-format --style="file:$root/.clang-format" --dry-run -Werror "$@" 2>&1) && exit 0
echo "check-format: these files are not formatted (run clang-format -i on them):"
# Each finding starts "file:line:column: error: ..."; the first one per file is enough.
printf '%s\n' "$out" | grep -E '^[^ ]+:[0-9]+:[0-9]+: ' | awk -F: '!seen[$1]++ { print "  " $1 ":" $2 }'
# No finding in that form (an unreadable file, a bad style file): show what clang-format said.
printf '%s\n' "$out" | grep -qE '^[^ ]+:[0-9]+:[0-9]+: ' || printf '%s\n' "$out" | head -n 5
exit 1

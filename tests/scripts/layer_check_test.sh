#!/bin/sh
# The layer check against small trees: arrows that point down pass; an upward #include, an
# upward library link in a build file and a source of an upper folder compiled by path fail, and
# the failure names the arrow and the build-file line it comes from.
set -eu
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/include-graph.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# make_tree <common's build file> [<a line for common/base.cpp>]: common below install, install
# linking common as it may.
make_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/common" "$work/tree/install"
    printf '%s\n' "$1" >"$work/tree/common/CMakeLists.txt"
    printf '%s\n' "${2:-}" >"$work/tree/common/base.cpp"
    cat >"$work/tree/install/CMakeLists.txt" <<'CMAKE'
# The engine, on top of common.
add_library(engine STATIC
    engine.cpp)
target_link_libraries(engine
    PUBLIC base)
CMAKE
    printf '#include "common/base.h"\n' >"$work/tree/install/engine.cpp"
}

# expect <case> <wanted exit code> <text the output must hold, "" for none>
expect() {
    status=0
    out=$(sh "$check" --check --root "$work/tree" 2>&1) || status=$?
    if [ "$status" -ne "$2" ] || { [ -n "$3" ] && ! printf '%s\n' "$out" | grep -qF -- "$3"; }; then
        echo "FAIL $1: exit $status (wanted $2), output:"
        printf '%s\n' "$out" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

make_tree 'add_library(base STATIC base.cpp)'
expect "arrows down only" 0 ""

make_tree 'add_library(base STATIC base.cpp)
# a comment naming engine is not a link
target_link_libraries(base PRIVATE
    engine)'
expect "a library of a folder above, linked over two lines" 1 "common/CMakeLists.txt:3: links engine (install)"

make_tree 'add_library(base STATIC base.cpp ${CMAKE_SOURCE_DIR}/install/engine.cpp)'
expect "a source of a folder above, compiled by path" 1 "common/CMakeLists.txt:1: compiles install/engine.cpp"

make_tree 'set(ENGINE_SOURCES ../install/engine.cpp CACHE INTERNAL "")
add_library(base STATIC base.cpp)
target_sources(base PRIVATE ${ENGINE_SOURCES})'
expect "a source of a folder above, through a variable and a relative path" 1 "common -> install (1)"

make_tree 'add_library(base STATIC base.cpp)' '#include "install/engine.h"'
expect "an include of a folder above" 1 "common/base.cpp:1: #include \"install/engine.h\""

[ "$failures" -eq 0 ]

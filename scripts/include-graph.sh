#!/bin/sh
# Prints which layer folder includes which: one line "from -> to (number of includes)" per pair,
# for the product's folders and tools (tests left out). Every arrow must point down the
# list in README.md's "Where the code lives".
#   include-graph.sh           the graph
#   include-graph.sh --check   nothing, or the arrows that point the wrong way (exit code 1)
set -eu
cd "$(dirname "$0")/.."

# What each folder may include besides itself.
allowed='
common:
install/log: common
setup/config: common install/log
install: common install/log setup/config
setup: common install/log setup/config install resources
uninstall: common install/log
game: common
tools: common install/log setup/config install setup uninstall resources
'

graph() {
    grep -rnoE '^#include "[^"]+/[^"]+"' --include='*.cpp' --include='*.h' \
        common install setup uninstall game tools |
        sed -E 's@^([^:]+):[0-9]+:#include "([^"]+)"@\1 \2@' |
        awk 'function layer(p) {
                 if (p ~ /^install\/log\//) return "install/log"
                 if (p ~ /^setup\/config\//) return "setup/config"
                 sub(/\/.*/, "", p)
                 return p
             }
             { from = layer($1); to = layer($2); if (from != to) count[from " -> " to]++ }
             END { for (edge in count) printf "%-30s (%d)\n", edge, count[edge] }' |
        sort
}

if [ "${1:-}" != "--check" ]; then
    graph
    exit 0
fi
wrong=$(graph | while read -r from arrow to count; do
    if ! printf '%s\n' "$allowed" | grep -q "^$from:.* $to\( \|\$\)"; then
        echo "$from -> $to $count"
    fi
done)
[ -z "$wrong" ] && exit 0
echo "include-graph: arrows that point the wrong way:"
echo "$wrong"
exit 1

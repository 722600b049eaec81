#!/bin/sh
# Prints which layer folder includes which: one line "from -> to (number of includes)" per pair,
# for the product's folders (tests and the UI driver left out). Every arrow must point down the
# list in README.md's "Where the code lives".
set -eu
cd "$(dirname "$0")/.."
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

#!/bin/sh
# Runs each fuzzer for a bounded time; any crash or trap fails the test.
# Usage: run-fuzzers.sh <seconds per fuzzer> <corpus root> <seed folder> <fuzzer>...
# New inputs go to <corpus root>/<fuzzer>; the seed folder is only read.
set -e
seconds=$1
corpus=$2
seeds=$3
shift 3
for fuzzer in "$@"; do
    name=$(basename "$fuzzer")
    mkdir -p "$corpus/$name"
    "$fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 "$corpus/$name" "$seeds" \
        > "$corpus/$name.log" 2>&1 || { tail -n 40 "$corpus/$name.log"; exit 1; }
    echo "$name: $(grep -c '' "$corpus/$name.log") log lines, no crash"
done

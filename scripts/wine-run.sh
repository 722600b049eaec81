#!/bin/sh
# Runs one Windows program under Wine for CTest and passes on its exit code.
# Wine's background services inherit the standard handles and keep a pipe open long after the
# program ends, so the output goes to a file first and is printed when the program is done.
out=$(mktemp)
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
rm -f "$out"
exit $rc

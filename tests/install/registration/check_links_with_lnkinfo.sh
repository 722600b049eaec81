#!/bin/sh
# Checks the links shortcut_oracle_writer saved with lnkinfo, a .lnk parser written without
# Windows, and the show command straight from the link header (offset 0x3C), which that lnkinfo
# version does not print. Removes the folder afterwards. Exit 77 (skipped) without lnkinfo.
set -u
dir="$1"
trap 'rm -rf "$dir"' EXIT
command -v lnkinfo >/dev/null 2>&1 || { echo "lnkinfo not installed"; exit 77; }

failures=0
field() {  # field <link> <lnkinfo label>
    lnkinfo "$dir/$1" | grep -F "	$2" | head -n 1 | sed 's/^[^:]*: //'
}
expect() {  # expect <link> <what> <expected> <actual>
    if [ "$3" = "$4" ]; then
        echo "ok   $1 $2: $4"
    else
        echo "FAIL $1 $2: expected '$3', got '$4'"
        failures=$((failures + 1))
    fi
}
show_command() {
    od -An -tu4 -j60 -N4 "$dir/$1" | tr -d ' '
}

for link in Full.lnk Plain.lnk; do
    [ -f "$dir/$link" ] || { echo "FAIL $link missing"; failures=$((failures + 1)); }
done

expect Full.lnk "target" 'C:\Games\Golf\golf.exe' "$(field Full.lnk 'Local path')"
expect Full.lnk "arguments" '-course 2' "$(field Full.lnk 'Command line arguments')"
expect Full.lnk "working folder" 'C:\Games\Golf' "$(field Full.lnk 'Working directory')"
expect Full.lnk "icon" 'C:\Games\Golf\golf.ico' "$(field Full.lnk 'Icon location')"
expect Full.lnk "icon index" '2' "$(field Full.lnk 'Icon index')"
expect Full.lnk "show command" '3' "$(show_command Full.lnk)"

expect Plain.lnk "target" 'C:\Games\Golf\golf.exe' "$(field Plain.lnk 'Local path')"
expect Plain.lnk "arguments" '' "$(field Plain.lnk 'Command line arguments')"
expect Plain.lnk "working folder" '' "$(field Plain.lnk 'Working directory')"
expect Plain.lnk "icon" '' "$(field Plain.lnk 'Icon location')"
expect Plain.lnk "show command" '1' "$(show_command Plain.lnk)"

[ "$failures" -eq 0 ]

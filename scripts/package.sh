#!/bin/sh
# Makes the ready-to-ship setup folder from a cross build:
#   package.sh <setup.exe> <uninstall.exe> <folder of Pebrix.exe> <game file list> <splash.bmp>
#              <dist folder>
# The game file list names what the game needs beside Pebrix.exe, one path a line relative to its
# folder (the build writes it from game/CMakeLists.txt); the build draws the splash picture.
# Setup.ini and the language files are stored in the repository as UTF-8 with LF; setup reads
# them as ANSI (Windows-1252) text with CR LF, so they are converted here. setup.zip is made with
# Info-ZIP's zip; member names use '/' as the archive format wants.
set -eu
setup_exe="$1"; uninstall_exe="$2"; game_dir="$3"; game_files="$4"; splash="$5"; dist="$6"
root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/resources/product"

to_windows_text() {  # <from> <to>
    iconv -f UTF-8 -t WINDOWS-1252 "$1" | sed 's/\r*$/\r/' > "$2"
}

rm -rf "$dist"
mkdir -p "$dist"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cp "$setup_exe" "$dist/setup.exe"
for f in Setup.ini English.dat German.dat licence.txt readme.txt; do
    to_windows_text "$src/$f" "$dist/$f"
done
cp "$splash" "$dist/splash.bmp"

cp "$game_dir/Pebrix.exe" "$stage/"
while IFS= read -r f; do
    [ -n "$f" ] || continue
    mkdir -p "$stage/$(dirname "$f")"
    cp "$game_dir/$f" "$stage/$f"
done <"$game_files"
cp "$uninstall_exe" "$stage/uninstall.exe"
cp "$dist/readme.txt" "$stage/readme.txt"
# Two builds of one commit give the same setup.zip: members in a fixed order, with fixed modes
# (zip records them) and one fixed time, the commit's (SOURCE_DATE_EPOCH when set), stored as UTC;
# setup gives the installed files that time. -X leaves out the extra fields with owner and times.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)}
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d "@$epoch" {} +
# The files of the top folder first, then every subfolder's entries in byte order.
folders=$(grep / "$game_files" | cut -d/ -f1 | LC_ALL=C sort -u)
(cd "$stage" && { printf '%s\n' Pebrix.exe; grep -v -e / -e '^$' "$game_files" || true
                  printf '%s\n' readme.txt uninstall.exe
                  [ -z "$folders" ] || find $folders | LC_ALL=C sort; } |
                TZ=UTC zip -q -X -@ "$dist/setup.zip")
echo "package: $dist"

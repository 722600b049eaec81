#!/bin/sh
# Makes the ready-to-ship setup folder from a cross build:
#   package.sh <setup.exe> <uninstall.exe> <folder of Pebrix.exe> <dist folder>
# Setup.ini and the language files are stored in the repository as UTF-8 with LF; setup reads
# them as ANSI (Windows-1252) text with CR LF, so they are converted here. setup.zip is made with
# Info-ZIP's zip; member names use '/' as the archive format wants.
set -eu
setup_exe="$1"; uninstall_exe="$2"; game_dir="$3"; dist="$4"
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
sh "$root/scripts/make-splash.sh" "$dist/splash.bmp"

cp "$game_dir/Pebrix.exe" "$game_dir/default.txt" "$game_dir/qel.txt" "$stage/"
mkdir -p "$stage/SOUND"
for f in START.WAV GOLFBALLHIT.WAV GOLFBALLIN.WAV 8MUSC38.WAV golf.ico; do
    cp "$game_dir/SOUND/$f" "$stage/SOUND/$f"
done
cp "$uninstall_exe" "$stage/uninstall.exe"
cp "$dist/readme.txt" "$stage/readme.txt"
# Two builds of one commit give the same setup.zip: members in a fixed order, with fixed modes
# (zip records them) and one fixed time, the commit's (SOURCE_DATE_EPOCH when set), stored as UTC;
# setup gives the installed files that time. -X leaves out the extra fields with owner and times.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)}
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d "@$epoch" {} +
(cd "$stage" && { printf '%s\n' Pebrix.exe default.txt qel.txt readme.txt uninstall.exe
                  find SOUND | LC_ALL=C sort; } | TZ=UTC zip -q -X -@ "$dist/setup.zip")
echo "package: $dist"

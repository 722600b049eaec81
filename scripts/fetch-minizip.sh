#!/bin/sh
# Fetches minizip's unzip half from Debian's zlib source package into the folder given as $1.
# Idempotent: does nothing when unzip.c is already there.
set -eu
dest="$1"
[ -f "$dest/unzip.c" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source --download-only zlib >/dev/null 2>&1 || {
    echo "fetch-minizip: apt-get source zlib failed (is a deb-src entry configured? run scripts/setup-machine.sh)" >&2
    exit 1
}
dsc=$(ls zlib_*.dsc | head -n 1)
dpkg-source --no-check -x "$dsc" src >/dev/null
mkdir -p "$dest"
for f in unzip.c unzip.h ioapi.c ioapi.h crypt.h; do
    cp "src/contrib/minizip/$f" "$dest/"
done
echo "fetch-minizip: minizip sources in $dest"

#!/bin/sh
# A small drive for the fault tests: a size-limited tmpfs mapped as a drive letter of the test
# prefix, so that a test can fill it and see what a full disk does to the installer.
#
#   small-drive.sh mount   <mount dir> <wine prefix> <letter> <size, e.g. 8m>
#   small-drive.sh unmount <mount dir> <wine prefix> <letter>
#
# Mounting needs the right to mount (root here). Without it the drive is simply not there and
# the tests that need it say so and skip; this script still succeeds.
set -u
action=$1 dir=$2 prefix=$3 letter=$4
link="$prefix/dosdevices/$letter:"

release() {
    rm -f "$link"
    if mountpoint -q "$dir" 2>/dev/null; then umount "$dir" || umount -l "$dir"; fi
    rmdir "$dir" 2>/dev/null || true
}

case "$action" in
mount)
    release  # what an ended earlier run may have left
    mkdir -p "$dir" "$prefix/dosdevices"
    if mount -t tmpfs -o "size=$5,mode=0777" tmpfs "$dir" 2>/dev/null; then
        ln -s "$dir" "$link"
        echo "small-drive: $letter: is a $5 tmpfs at $dir"
    else
        rmdir "$dir" 2>/dev/null || true
        echo "small-drive: cannot mount a tmpfs here; the full-drive tests will skip"
    fi
    ;;
unmount)
    release
    ;;
*)
    echo "usage: $0 mount|unmount <dir> <prefix> <letter> [size]" >&2
    exit 2
    ;;
esac
exit 0

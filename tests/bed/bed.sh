#!/bin/sh
# The test bed: runs the bed's test program (tests/bed/BedTest.cpp) in a Wine prefix of its own,
# set up as the run asks, so that what it changes for a whole prefix (the Windows version, the
# code page, a locked Program Files) never reaches the tests that share the suite's prefix.
#
#   bed.sh <prefix> <win32|win64> <bed_test.exe> <gtest filter> [option...]
#
# Options:
#   locale=<name>        start the prefix's programs in this locale, which gives their ANSI
#                        code page (ja_JP.UTF-8: 932, ru_RU.UTF-8: 1251); Wine takes the code page
#                        from the locale of the process that starts the first one, not from what
#                        a Windows program passes on, so it is set here
#   codepage=<number>    what the test program is to check that it got
#   lock-program-files   make the prefix's Program Files immutable (chattr +i) for the run, as
#                        a limited user's Program Files is unwritable; undone afterwards
#   other-drive          map drive T: to a folder on another file system (a tmpfs under
#                        /dev/shm), as a temporary folder on another volume is; the test program
#                        finds it in PEBRIX_BED_OTHER_DRIVE; removed afterwards
#
# The prefix is made when missing (32-bit or 64-bit as asked) and kept for the next run. Its
# own wineserver is started for the run and stopped at its end. Needs the test settings'
# environment (PEBRIX_BUILD_DIR, PEBRIX_SOURCE_DIR, DISPLAY, ...) as ctest gives it.
set -u
prefix=$1 arch=$2 program=$3 filter=$4
shift 4
locale="" codepage="" lock=0 other=0
for option in "$@"; do
    case "$option" in
    locale=*) locale=${option#locale=} ;;
    codepage=*) codepage=${option#codepage=} ;;
    lock-program-files) lock=1 ;;
    other-drive) other=1 ;;
    *) echo "bed.sh: unknown option $option" >&2; exit 2 ;;
    esac
done

. "$PEBRIX_SOURCE_DIR/scripts/wine-session.sh"
build_dir=$PEBRIX_BUILD_DIR
wine_session_prefix "$prefix" "$arch" || exit 1
if [ "$arch" = win32 ]; then wine_session_clean_system_folders; fi
export WINEPREFIX

program_files="$prefix/drive_c/Program Files"
other_dir="" other_link="$prefix/dosdevices/t:"
finish() {
    if [ $lock -eq 1 ]; then chattr -i "$program_files" 2>/dev/null; fi
    if [ -n "$other_dir" ]; then rm -f "$other_link"; rm -rf "$other_dir"; fi
    wineserver -k >/dev/null 2>&1 || true
}
trap finish EXIT
if [ $lock -eq 1 ]; then
    if ! chattr +i "$program_files" 2>/dev/null; then
        echo "bed.sh: cannot make $program_files immutable (needs root and ext4); skipped"
        exit 0
    fi
fi

if [ $other -eq 1 ]; then
    other_dir=$(mktemp -d /dev/shm/pebrix-bed-XXXXXX) || exit 1
    rm -f "$other_link"
    ln -s "$other_dir" "$other_link"
    export PEBRIX_BED_OTHER_DRIVE=T:
fi

wineserver -p
status=0
if [ -n "$locale" ]; then
    LC_ALL=$locale PEBRIX_BED_CODEPAGE=$codepage wine "$program" --gtest_filter="$filter" || status=$?
else
    wine "$program" --gtest_filter="$filter" || status=$?
fi
exit $status

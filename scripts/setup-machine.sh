#!/bin/sh
# Installs, idempotently, everything the build and the tests need on a Debian machine:
# the i686 MinGW-w64 cross compiler, zlib for the target, Wine with 32-bit support and the 64-bit
# Wine whose prefix the test bed runs one round trip in (tests/bed), Xvfb and the
# independent readers the tests use as oracles, and the zip writers (Info-ZIP zip, 7-Zip, bsdtar)
# whose archives the tests extract, the host zlib that setupkit reads setup.zip with natively,
# and osslsigncode, which setupkit pack --sign runs (openssl makes the tests' certificate).
# minizip's source is fetched by fetch-minizip.sh.
set -eu

need=""
for pkg in g++-mingw-w64-i686 libz-mingw-w64-dev wine wine32:i386 wine64 xvfb xauth \
           liblnk-utils zip unzip 7zip libarchive-tools cmake ninja-build dpkg-dev googletest \
           python3 x11-utils zlib1g-dev clang-format git \
           fonts-dejavu-core fonts-wine libclang-rt-14-dev clang osslsigncode openssl; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        need="$need $pkg"
    fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ -n "$need" ]; then
    echo "setup-machine: installing$need"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
    fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $need >/dev/null
fi

# A deb-src entry for the main archive (its first stanza; the security archive does not carry
# every source) lets the build fetch Debian's zlib source for minizip.
if ! grep -qs '^Types: deb-src' /etc/apt/sources.list.d/project-deb-src.sources; then
    src=/etc/apt/sources.list.d/debian.sources
    if [ -f "$src" ]; then
        awk 'BEGIN{RS=""; ORS="\n"} NR==1' "$src" | sed 's/^Types:.*/Types: deb-src/' \
            | $SUDO tee /etc/apt/sources.list.d/project-deb-src.sources >/dev/null
        $SUDO apt-get update -qq
    fi
fi

# The test bed runs Wine in code pages 932 and 1251 (tests/bed). Wine takes the code page from
# the locale's name alone, but can name files in it (C:\ソフト, C:\Игры) only when the C library
# has that locale; the build machine's minimal set has neither.
for loc in ja_JP ru_RU; do
    if ! locale -a 2>/dev/null | grep -qx "$loc.utf8"; then
        $SUDO localedef -i "$loc" -f UTF-8 "$loc.UTF-8"
    fi
done

#!/bin/bash
# fetch.sh DIR
#
# Puts what the emulated ARM926 handheld is made of into DIR:
#   DIR/linux-source-6.1.tar.xz   the kernel's sources, from Debian's linux-source-6.1
#   DIR/linux-source.version      that package's version, which keys the kernel build
#   DIR/busybox                   Debian's static armel busybox for the initramfs
# Both come from bookworm's packages, fetched with `apt-get download` under a private apt state
# in DIR/apt (the host's sources, nothing installed) and unpacked with dpkg-deb. Once these files
# are there nothing is fetched again.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mkdir -p "$1"
DIR=$(cd "$1" && pwd)
log() { echo "boot-arm-fetch: $*"; }

if [ -f "$DIR/linux-source-6.1.tar.xz" ] && [ -s "$DIR/linux-source.version" ] &&
    [ -x "$DIR/busybox" ]; then
    log "kernel sources and busybox already in $DIR"
    exit 0
fi

. "$(dirname "$0")/../../../tools/from-debian/private-apt.sh"
APTDIR="$DIR/apt"
private_apt "$APTDIR" armel deb

log "apt-get update (private state in $APTDIR)"
private_apt_update

log "apt-get download linux-source-6.1 busybox-static"
(cd "$APTDIR/debs" && rm -f ./*.deb && apt-get -q download linux-source-6.1 busybox-static:armel) \
    > "$APTDIR/download.log" 2>&1 || { cat "$APTDIR/download.log" >&2; exit 1; }

rm -rf "$DIR/unpack"
mkdir -p "$DIR/unpack"
for deb in "$APTDIR"/debs/*.deb; do
    dpkg-deb -x "$deb" "$DIR/unpack"
done
source=$DIR/unpack/usr/src/linux-source-6.1.tar.xz
[ -f "$source" ] || { log "no linux-source-6.1.tar.xz in the package"; exit 1; }
dpkg-deb -f "$APTDIR"/debs/linux-source-6.1_*.deb Version > "$DIR/linux-source.version"
mv "$source" "$DIR/linux-source-6.1.tar.xz"
cp "$DIR/unpack/bin/busybox" "$DIR/busybox"
rm -rf "$DIR/unpack" "$APTDIR/state/lists" "$APTDIR/cache" "$APTDIR"/debs/*.deb
log "linux-source-6.1 $(cat "$DIR/linux-source.version"), busybox $(file -b "$DIR/busybox" | cut -d, -f1-2)"

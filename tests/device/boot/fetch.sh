#!/bin/bash
# fetch.sh DIR
#
# Puts Debian's mipsel Malta kernel and a static mipsel busybox into DIR:
#   DIR/vmlinux    the kernel (an ELF file QEMU loads with -kernel)
#   DIR/modules/   its loop.ko and squashfs.ko, so that the machine mounts the OPK itself, as a
#                  handheld does
#   DIR/busybox    the static busybox for the initramfs
# They come from bookworm's mipsel packages, fetched with `apt-get download` under a private apt
# state in DIR/apt (the host's sources, nothing installed), unpacked with dpkg-deb. Once these
# files are there nothing is fetched again.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mkdir -p "$1"
DIR=$(cd "$1" && pwd)
log() { echo "boot-fetch: $*"; }

if [ -f "$DIR/vmlinux" ] && [ -x "$DIR/busybox" ] && [ -f "$DIR/modules/squashfs.ko" ] &&
    [ -f "$DIR/modules/loop.ko" ]; then
    log "kernel and busybox already in $DIR"
    exit 0
fi

. "$(dirname "$0")/../../../tools/from-debian/private-apt.sh"
APTDIR="$DIR/apt"
private_apt "$APTDIR" mipsel deb

log "apt-get update (private state in $APTDIR)"
private_apt_update

# The metapackage names the current kernel package (linux-image-6.1.0-N-4kc-malta).
kernel=$(apt-cache depends linux-image-4kc-malta 2>/dev/null |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9].*-4kc-malta$/ {print $2; exit}')
[ -n "$kernel" ] || { log "no linux-image-*-4kc-malta package found"; exit 1; }
log "apt-get download $kernel busybox-static"
(cd "$APTDIR/debs" && rm -f ./*.deb && apt-get -q download "$kernel:mipsel" busybox-static:mipsel) \
    > "$APTDIR/download.log" 2>&1 || { cat "$APTDIR/download.log" >&2; exit 1; }

rm -rf "$DIR/unpack"
mkdir -p "$DIR/unpack"
for deb in "$APTDIR"/debs/*.deb; do
    dpkg-deb -x "$deb" "$DIR/unpack"
done
set -- "$DIR"/unpack/boot/vmlinuz-*
vmlinux=$1
[ -f "$vmlinux" ] || { log "no /boot/vmlinuz-* in $kernel"; exit 1; }
mkdir -p "$DIR/modules"
for m in drivers/block/loop.ko fs/squashfs/squashfs.ko; do
    cp "$DIR"/unpack/lib/modules/*/kernel/$m "$DIR/modules/"
done
cp "$vmlinux" "$DIR/vmlinux"
cp "$DIR/unpack/bin/busybox" "$DIR/busybox"
rm -rf "$DIR/unpack" "$APTDIR/state/lists" "$APTDIR/cache" "$APTDIR"/debs/*.deb
log "kernel $(basename "$vmlinux"), busybox $(file -b "$DIR/busybox" | cut -d, -f1-2)"

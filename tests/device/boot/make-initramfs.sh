#!/bin/sh
# make-initramfs.sh CACHE OPK OUT
#
# Packs the emulated handheld's whole file system into OUT (a gzipped cpio archive, newc):
# the static busybox, the kernel's loop and squashfs modules (CACHE, from fetch.sh), this
# folder's init and fb.modes, and the OPK as /opk/fulcrumfrenzy.opk, mounted at boot.
set -eu
[ $# -eq 3 ] || { echo "usage: $0 CACHE OPK OUT" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
opk=$2
out=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/dev" "$root/proc" "$root/sys" "$root/tmp" "$root/home" \
    "$root/etc" "$root/media" "$root/opk" "$root/lib/modules"
cp "$cache/busybox" "$root/bin/busybox"
cp "$cache/modules/loop.ko" "$cache/modules/squashfs.ko" "$root/lib/modules/"
cp "$here/init" "$root/init"
cp "$here/fb.modes" "$root/etc/fb.modes"
cp "$opk" "$root/opk/fulcrumfrenzy.opk"
chmod 755 "$root/init" "$root/bin/busybox"
# Everything root's, whoever builds it.
(cd "$root" && find . | LC_ALL=C sort | cpio -o -H newc -R 0:0 --quiet) | gzip -1 > "$out"

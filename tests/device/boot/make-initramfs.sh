#!/bin/sh
# make-initramfs.sh CACHE OPK OUT
#
# Packs the emulated handheld's whole file system into OUT (a gzipped cpio archive, newc):
# the static busybox, the kernel's modules and alsa-lib's configuration in /usr/share/alsa
# (CACHE, from fetch.sh), this folder's init, framebuffer modes and asound.conf, and the OPK as
# /opk/fulcrumfrenzy.opk, mounted at boot.
set -eu
[ $# -eq 3 ] || { echo "usage: $0 CACHE OPK OUT" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
opk=$2
out=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/dev" "$root/proc" "$root/sys" "$root/tmp" "$root/home" \
    "$root/etc" "$root/media" "$root/opk" "$root/lib" "$root/usr/share"
cp "$cache/busybox" "$root/bin/busybox"
cp -r "$cache/modules/lib/modules" "$root/lib/modules"
cp -r "$cache/alsa" "$root/usr/share/alsa"
cp "$here/init" "$root/init"
cp "$here/fb.modes" "$root/etc/fb.modes"
cp "$here/fb-640x480.modes" "$root/etc/fb-640x480.modes"
cp "$here/asound.conf" "$root/etc/asound.conf"
# As on a device, the group that owns the sound devices: alsa-lib's dmix gives its shared
# memory to it.
printf 'root:x:0:\naudio:x:29:\n' > "$root/etc/group"
cp "$opk" "$root/opk/fulcrumfrenzy.opk"
chmod 755 "$root/init" "$root/bin/busybox"
# Everything root's, whoever builds it.
(cd "$root" && find . | LC_ALL=C sort | cpio -o -H newc -R 0:0 --quiet) | gzip -1 > "$out"

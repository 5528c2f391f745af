#!/bin/sh
# make-initramfs.sh CACHE IPK OUT
#
# Packs the emulated ARM926 handheld's whole file system into OUT (a gzipped cpio archive,
# newc): the static busybox (CACHE, from fetch.sh), this folder's init, the VFP probe built
# from vfp-probe.S, and the IPK's data.tar.gz unpacked at the root, as opkg installs it: the
# card's tree under /mnt.
set -eu
[ $# -eq 3 ] || { echo "usage: $0 CACHE IPK OUT" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
ipk=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
out=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/dev" "$root/proc" "$root/sys" "$root/tmp" "$root/mnt"
cp "$cache/busybox" "$root/bin/busybox"
cp "$here/init" "$root/init"
arm-linux-gnueabi-gcc -nostdlib -static -o "$root/bin/vfp-probe" "$here/vfp-probe.S"
(cd "$root" && ar p "$ipk" data.tar.gz | tar -xzf - --no-same-owner)
chmod 755 "$root/init" "$root/bin/busybox"
# Everything root's, whoever builds it.
(cd "$root" && find . | LC_ALL=C sort | cpio -o -H newc -R 0:0 --quiet) | gzip -1 > "$out"

#!/bin/sh
# package-opk.sh OUT.opk PROGRAM: the OpenDingux package, a squashfs image that the device
# mounts read-only and starts Exec in, so the pictures lie in data/images/ beside the program.
# STRIP, when set, names the strip tool for the program's processor.
set -eu
[ $# -eq 2 ] || { echo "usage: package-opk.sh OUT PROGRAM" >&2; exit 2; }
out=$1 program=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
stage="$out.d"
# The stage goes in any case and a half-written package on failure, so that make does not
# take it for a finished one.
trap 'status=$?; rm -rf "$stage"; [ "$status" -eq 0 ] || rm -f "$out"' EXIT
rm -rf "$stage" "$out"
mkdir -p "$stage/data/images"
cp "$program" "$stage/fulcrumfrenzy-handheld"
[ -z "${STRIP:-}" ] || "$STRIP" "$stage/fulcrumfrenzy-handheld"
chmod 755 "$stage/fulcrumfrenzy-handheld"
cp "$repo"/data/images/*.png "$stage/data/images/"
python3 "$repo/tools/device/make_device_icons.py" "$stage/icons"
mv "$stage/icons/icon-32x32.png" "$stage/fulcrumfrenzy.png"
rm -rf "$stage/icons"
cp "$here/default.gcw0.desktop" "$here/controls.txt" "$stage/"
mksquashfs "$stage" "$out" -all-root -noappend -no-exports -no-xattrs -quiet >/dev/null

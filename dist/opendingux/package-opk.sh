#!/bin/sh
# package-opk.sh OUT.opk PROGRAM: the OpenDingux package, a gzip squashfs image that the device
# mounts read-only and starts Exec in, so the pictures and sounds lie in data/ beside the program.
# Each menu shows the desktop file named for its platform: gcw0 (JZ4770 handhelds), lepus
# (JZ4760 ones), a320 (the Dingoo A320) and retrofw (RetroFW's menu, which reads gzip images
# only, and whose X and Y send what OpenDingux's Y and X do).
usage="package-opk.sh OUT PROGRAM"
. "$(dirname "$0")/../device-package.sh"
put_game "$stage" fulcrumfrenzy-handheld
put_icons "$stage" 32x32:fulcrumfrenzy.png
for platform in gcw0 lepus a320; do
    cp "$here/fulcrumfrenzy.desktop" "$stage/default.$platform.desktop"
done
sed 's/--buttons opendingux/--buttons retrofw/' "$here/fulcrumfrenzy.desktop" \
    > "$stage/default.retrofw.desktop"
cp "$here/fulcrumfrenzy.man.txt" "$stage/"
settle "$stage"
# mksquashfs takes the epoch from its options only when SOURCE_DATE_EPOCH is unset.
env -u SOURCE_DATE_EPOCH mksquashfs "$stage" "$out" -comp gzip -all-root -all-time "$epoch" \
    -mkfs-time "$epoch" -noappend -no-exports -no-xattrs -quiet >/dev/null

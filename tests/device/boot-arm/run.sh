#!/bin/sh
# run.sh [--ipk FILE] [--build DIR] [--work DIR] [--jobs N]
#
# Boots an emulated ARM926 handheld (QEMU's Versatile PB with a kernel built here from Debian's
# linux-source-6.1, without VFP support, on a 320x240 panel, and busybox) with MiyooCFW's IPK
# installed, and plays the program on its framebuffer: the title page, a game, back to the
# title page, quit, the hall of fame written in /mnt. Prints the time from power-on to the
# title page.
#
#   --ipk FILE   the package to play (default build-device-armel/fulcrumfrenzy-miyoo.ipk, made
#                by tools/device/build.sh armel and its miyoo-ipk target, brought up to date here)
#   --build DIR  the normal build with the tests on, for the snapshot tool (default build/)
#   --work DIR   the kernel's sources and busybox (cache/), the kernel (kernel/, built once),
#                the initramfs, reference pictures, the serial console's log and the screens
#                (default build-boot-arm/)
#   --jobs N     the kernel build's jobs (default: every core)
set -eu
repo=$(cd "$(dirname "$0")/../../.." && pwd)
here=$repo/tests/device/boot-arm
ipk=""
build=$repo/build
work=$repo/build-boot-arm
jobs=$(nproc)
while [ $# -gt 0 ]; do
    case "$1" in
        --ipk) ipk=${2:?}; shift ;;
        --build) build=${2:?}; shift ;;
        --work) work=${2:?}; shift ;;
        --jobs) jobs=${2:?}; shift ;;
        *) sed -n '2,17p' "$0" >&2; exit 2 ;;
    esac
    shift
done
if [ -z "$ipk" ]; then
    device=$repo/build-device-armel
    if [ ! -f "$device/CMakeCache.txt" ]; then
        echo "boot test: no $device; run tools/device/build.sh armel first" >&2
        exit 1
    fi
    cmake --build "$device" --target miyoo-ipk >/dev/null
    ipk=$device/fulcrumfrenzy-miyoo.ipk
fi
[ -f "$ipk" ] || { echo "boot test: no $ipk" >&2; exit 1; }

mkdir -p "$work"
"$here/fetch.sh" "$work/cache"
"$here/build-kernel.sh" "$work/cache" "$work/kernel" --jobs "$jobs"
"$here/make-initramfs.sh" "$work/cache" "$ipk" "$work/initramfs.gz"
cmake --build "$build" --target snapshot >/dev/null
# The title page names the start button that the link's --buttons gives.
buttons=$(sed -n 's/^params=.*--buttons \([a-z]*\).*/\1/p' "$repo/dist/miyoo/fulcrumfrenzy.lnk")
"$build/tests/snapshot" ${buttons:+--buttons "$buttons"} title "$work/title.png"
"$build/tests/snapshot" newgame "$work/newgame.png"
exec python3 "$here/boot_test.py" --kernel "$work/kernel/zImage" \
    --dtb "$work/kernel/versatile-pb-qvga.dtb" --initrd "$work/initramfs.gz" \
    --title "$work/title.png" --newgame "$work/newgame.png" --work "$work/run"

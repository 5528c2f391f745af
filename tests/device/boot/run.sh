#!/bin/sh
# run.sh [--opk FILE] [--build DIR] [--work DIR]
#
# Boots an emulated MIPS handheld (QEMU's Malta board, Debian's Malta kernel, busybox) with the
# OPK on it and plays the program on its framebuffer, once on a 24Kf processor and once on a
# 4KEc, which has no FPU: the title page, a game, back to the title page, quit, the hall of
# fame written; without a sound card, one warning. Three more machines, side by side with them,
# have QEMU's ES1370 card recorded into a WAV file, and a shot is fired in the game: "alsa"
# (24Kf) plays through ALSA alone, "oss" (4KEc) through the OSS emulation with ALSA's devices
# gone, and "640x480" (24Kf), a 640x480 framebuffer showing every page doubled, is started
# without --sound and must stay silent. Prints the time from power-on to the title page.
#
#   --opk FILE   the package to play (default build-device-mipsel/fulcrumfrenzy.opk, made by
#                tools/device/build.sh mipsel and its opk target, brought up to date here)
#   --build DIR  the normal build with the tests on, for the snapshot tool (default build/)
#   --work DIR   the kernel, busybox, initramfs, reference pictures, the serial console's log
#                and the screens of a failed run, for each processor (default build-boot/)
set -eu
repo=$(cd "$(dirname "$0")/../../.." && pwd)
here=$repo/tests/device/boot
opk=""
build=$repo/build
work=$repo/build-boot
while [ $# -gt 0 ]; do
    case "$1" in
        --opk) opk=${2:?}; shift ;;
        --build) build=${2:?}; shift ;;
        --work) work=${2:?}; shift ;;
        *) sed -n '2,/^set -eu/p' "$0" | sed '$d' >&2; exit 2 ;;
    esac
    shift
done
if [ -z "$opk" ]; then
    device=$repo/build-device-mipsel
    if [ ! -f "$device/CMakeCache.txt" ]; then
        echo "boot test: no $device; run tools/device/build.sh mipsel first" >&2
        exit 1
    fi
    cmake --build "$device" --target opk >/dev/null
    opk=$device/fulcrumfrenzy.opk
fi
[ -f "$opk" ] || { echo "boot test: no $opk" >&2; exit 1; }

mkdir -p "$work"
"$here/fetch.sh" "$work/cache"
"$here/make-initramfs.sh" "$work/cache" "$opk" "$work/initramfs.gz"
cmake --build "$build" --target snapshot sound_wav_check >/dev/null
# The title page names the start button that the OPK's --buttons gives.
buttons=$(sed -n 's/^Exec=.*--buttons \([a-z]*\).*/\1/p' "$repo/dist/opendingux/fulcrumfrenzy.desktop")
"$build/tests/snapshot" ${buttons:+--buttons "$buttons"} title "$work/title.png"
"$build/tests/snapshot" newgame "$work/newgame.png"
# Every machine side by side; all results are shown before the status.
runs="24Kf:24Kf: 4KEc:4KEc: alsa:24Kf:--sound=alsa oss:4KEc:--sound=oss
      640x480:24Kf:--sound=silent,--screen=640x480"
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null; done' INT TERM
for run in $runs; do
    name=${run%%:*}
    rest=${run#*:}
    cpu=${rest%%:*}
    options=$(echo "${rest#*:}" | tr , ' ')
    # shellcheck disable=SC2086
    python3 "$here/boot_test.py" --kernel "$work/cache/vmlinux" --initrd "$work/initramfs.gz" \
        --title "$work/title.png" --newgame "$work/newgame.png" --work "$work/run-$name" \
        --cpu "$cpu" --name "$name" --wav-check "$build/tests/sound_wav_check" $options \
        > "$work/boot-$name.log" 2>&1 &
    pids="$pids $!"
done
failed=0
for p in $pids; do wait "$p" || failed=1; done
pids=""
for run in $runs; do
    cat "$work/boot-${run%%:*}.log"
done
exit "$failed"

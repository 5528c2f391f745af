#!/bin/bash
# run.sh [--cuts N] [--jobs N] [--fs ext4|vfat] [--program FILE] [--work DIR]
#
# Cuts the power of an emulated handheld (QEMU's Malta board, Debian's Malta kernel, busybox)
# while the game writes its hall of fame to the card, ext4 and FAT, then boots again and reads
# what the card holds: the old table or the new one, whole (run.py says how the cuts are timed).
#
#   --cuts N     cuts a filesystem: every disk write of both saves first, then moments spread
#                over them (default 12; 0 boundary cuts only, as they are)
#   --jobs N     machines at once, shared by the filesystems (default 6)
#   --fs FS      one filesystem only
#   --program F  the static handheld program (default build-device-mipsel/fulcrumfrenzy-handheld,
#                made by tools/device/build.sh mipsel)
#   --work DIR   the kernel, modules, images and logs (default build-powerloss/)
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
here=$repo/tests/device/powerloss
work=$repo/build-powerloss
program=$repo/build-device-mipsel/fulcrumfrenzy-handheld
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --cuts|--jobs|--fs) args+=("$1" "${2:?}"); shift ;;
        --program) program=${2:?}; shift ;;
        --work) work=${2:?}; shift ;;
        *) sed -n '2,18p' "$0" >&2; exit 2 ;;
    esac
    shift
done
[ -x "$program" ] ||
    { echo "powerloss: no $program; run tools/device/build.sh mipsel" >&2; exit 1; }
mkdir -p "$work"
work=$(cd "$work" && pwd)
cache=$work/cache

# The kernel and busybox of the boot test; the card's driver and filesystems from the same
# kernel package, in the order they load (each after what it needs).
"$repo/tests/device/boot/fetch.sh" "$cache"
MODULES="drivers/ata/ata_piix lib/crc16 fs/mbcache fs/jbd2/jbd2 crypto/crc32c_generic fs/ext4/ext4
         fs/fat/fat fs/fat/vfat fs/nls/nls_cp437 fs/nls/nls_ascii fs/nls/nls_utf8"
mods=$cache/powerloss-modules
if [ "$(cat "$mods/order" 2>/dev/null | tr '\n' ' ')" != "$(for m in $MODULES; do
        printf '%s ' "$(basename "$m")"; done)" ]; then
    . "$repo/tools/from-debian/private-apt.sh"
    private_apt "$work/apt" mipsel deb
    echo "powerloss: apt-get update (private state in $work/apt)"
    private_apt_update
    kernel=$(apt-cache depends linux-image-4kc-malta 2>/dev/null |
        awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9].*-4kc-malta$/ {print $2; exit}')
    (cd "$work/apt/debs" && rm -f ./*.deb && apt-get -q download "$kernel:mipsel") \
        > "$work/apt/download.log" 2>&1 || { cat "$work/apt/download.log" >&2; exit 1; }
    rm -rf "$work/unpack" "$mods"
    dpkg-deb -x "$work"/apt/debs/*.deb "$work/unpack"
    # Modules only load into the kernel they were built with: the boot test's must be this one.
    cmp -s "$work"/unpack/boot/vmlinuz-* "$cache/vmlinux" ||
        { echo "powerloss: $kernel is not the kernel in $cache; remove it to fetch both" >&2
          exit 1; }
    mkdir -p "$mods"
    for m in $MODULES; do
        cp "$work"/unpack/lib/modules/*/kernel/"$m".ko "$mods/"
        basename "$m" >> "$mods/order"
    done
    rm -rf "$work/unpack" "$work/apt"
fi

# The machine's file system: busybox, the modules, the init script, the game and its pictures.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/{bin,dev,proc,sys,tmp,home,etc,lib/modules,game/data}
cp "$cache/busybox" "$root/bin/busybox"
cp "$mods"/*.ko "$mods/order" "$root/lib/modules/"
cp "$here/init" "$root/init"
# The 320x240 mode SDL asks the framebuffer for, as in the boot test.
cp "$repo/tests/device/boot/fb.modes" "$root/etc/fb.modes"
cp "$program" "$root/game/fulcrumfrenzy-handheld"
cp -r "$repo/data/images" "$root/game/data/"
python3 "$here/run.py" --print-old-table > "$root/old-table"
chmod 755 "$root/init" "$root/bin/busybox"
(cd "$root" && find . | LC_ALL=C sort | cpio -o -H newc -R 0:0 --quiet) |
    gzip -1 > "$work/initramfs.gz"

python3 "$here/run.py" --kernel "$cache/vmlinux" --initrd "$work/initramfs.gz" --work "$work" \
    "${args[@]}"

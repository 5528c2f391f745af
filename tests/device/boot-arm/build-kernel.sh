#!/bin/bash
# build-kernel.sh CACHE OUT [--jobs N]
#
# Builds the emulated ARM926 handheld's kernel from the sources fetch.sh put into CACHE, with
# Debian's arm-linux-gnueabi compiler: versatile_defconfig with this folder's kernel.config,
# and the board's device tree with a 320x240 panel (versatile-pb-qvga.dts). Leaves
#   OUT/zImage                   the kernel
#   OUT/versatile-pb-qvga.dtb    its device tree
#   OUT/config                   the configuration it was built with
# Built once: again only when the sources' version, the compiler or this folder's files change.
# The source tree is unpacked in OUT/linux while it builds and removed afterwards.
set -euo pipefail

usage() { echo "usage: $0 CACHE OUT [--jobs N]" >&2; exit 2; }
[ $# -ge 2 ] || usage
CACHE=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
shift 2
JOBS=$(nproc)
while [ $# -gt 0 ]; do
    case "$1" in
        --jobs) shift; JOBS=${1:?} ;;
        *) usage ;;
    esac
    shift
done
here=$(cd "$(dirname "$0")" && pwd)
log() { echo "boot-arm-kernel: $*"; }
CROSS=arm-linux-gnueabi-

key=$( (cat "$CACHE/linux-source.version"; "${CROSS}gcc" --version | head -n 1
        cat "$here/kernel.config" "$here/versatile-pb-qvga.dts" "$0") | md5sum | cut -c1-12)
if [ "$(cat "$OUT/.built" 2>/dev/null)" = "$key" ] && [ -f "$OUT/zImage" ] &&
    [ -f "$OUT/versatile-pb-qvga.dtb" ]; then
    log "kernel already built in $OUT"
    exit 0
fi
rm -f "$OUT/.built"
t0=$(date +%s)
src=$OUT/linux
rm -rf "$src"
mkdir -p "$src"
log "unpacking linux-source-6.1 $(cat "$CACHE/linux-source.version")"
tar -xJf "$CACHE/linux-source-6.1.tar.xz" -C "$src" --strip-components=1
k() { make -C "$src" ARCH=arm CROSS_COMPILE="$CROSS" -j"$JOBS" "$@"; }
{
    k versatile_defconfig
    "$src/scripts/kconfig/merge_config.sh" -m -O "$src" "$src/.config" "$here/kernel.config"
    k olddefconfig
} > "$OUT/config.log" 2>&1 || { tail -n 30 "$OUT/config.log" >&2; exit 1; }
# Every setting of kernel.config must have held: one that Kconfig drops is a silent surprise.
missing=$(grep -E '^(CONFIG_|# CONFIG_[A-Za-z0-9_]* is not set$)' "$here/kernel.config" |
    while read -r line; do
        case "$line" in
            "# "*) name=${line#\# }; name=${name%% *}
                   ! grep -q "^$name=" "$src/.config" || echo "$name (still set)" ;;
            *) grep -qx "$line" "$src/.config" || echo "$line" ;;
        esac
    done)
[ -z "$missing" ] || { log "kernel.config did not hold: $missing"; exit 1; }
log "building zImage with $JOBS jobs"
k zImage scripts_dtc > "$OUT/build.log" 2>&1 || { tail -n 30 "$OUT/build.log" >&2; exit 1; }
cpp -nostdinc -undef -x assembler-with-cpp -I "$src/include" -I "$src/arch/arm/boot/dts" \
    "$here/versatile-pb-qvga.dts" |
    "$src/scripts/dtc/dtc" -q -I dts -O dtb -o "$OUT/versatile-pb-qvga.dtb" -
cp "$src/arch/arm/boot/zImage" "$OUT/zImage"
cp "$src/.config" "$OUT/config"
rm -rf "$src"
echo "$key" > "$OUT/.built"
log "built in $(($(date +%s) - t0)) s"

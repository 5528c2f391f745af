#!/bin/bash
# musl.sh ARCH DIR [--jobs N]: the C library of the static device programs, musl from Debian's
# source package built with Debian's cross gcc for the oldest processor of the family:
#
#   mipsel  -march=mips32 (release 1: JZ4740, JZ4760; runs on the release-2 JZ4770 too)
#   armel   -march=armv5te (Debian's armel baseline)
#
#   DIR/src/         the musl source package, as Debian has it
#   DIR/build/src/   a copy with tools/device/patches/musl/*.patch applied in the order of
#                    their names (NNNN-what.patch, patch -p1), which is what gets built
#   DIR/lib/         libc.a, the start files and musl-gcc.specs, which points gcc at them
#   DIR/include/     musl's headers, the kernel's (linux/, asm/, asm-generic/ of the cross
#                    compiler's linux-libc-dev) and a sys/soundcard.h that musl lacks
#
# Compile and link with: ARCH-gcc $(musl.sh --flags ARCH DIR) ... -static -no-pie
# Built once; again when the version, the flags below or the patches change.
set -euo pipefail

MUSL=musl=1.2.3-1
flags() {  # ARCH DIR: the compiler options of every object of a device program
    case "$1" in
        mipsel) echo "-march=mips32 -specs=$2/lib/musl-gcc.specs" ;;
        armel) echo "-march=armv5te -specs=$2/lib/musl-gcc.specs" ;;
    esac
}

usage() { echo "usage: $0 [--flags] mipsel|armel DIR [--jobs N]" >&2; exit 2; }
if [ "${1:-}" = --flags ]; then
    [ $# -eq 3 ] || usage
    flags "$2" "$(cd "$3" && pwd)"
    exit 0
fi
[ $# -ge 2 ] || usage
ARCH=$1 DIR=$2 JOBS=$(nproc)
shift 2
[ "${1:-}" != --jobs ] || JOBS=${2:?}
case "$ARCH" in
    mipsel) TRIPLET=mipsel-linux-gnu MUSL_TARGET=mipsel-linux-musl ;;
    armel) TRIPLET=arm-linux-gnueabi MUSL_TARGET=arm-linux-musleabi ;;
    *) usage ;;
esac
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
log() { echo "musl[$ARCH]: $*"; }

. "$(dirname "$0")/sources.sh"
debian_sources "$DIR/src" "$MUSL"
PATCHES=$(cd "$(dirname "$0")/../device/patches/musl" && pwd)
patches_key() {  # names and contents, so that a patch renamed (another order) counts too
    local p
    for p in "$PATCHES"/*.patch; do [ ! -f "$p" ] || { basename "$p"; cat "$p"; }; done |
        md5sum | cut -c1-12
}
key="$MUSL $(flags "$ARCH" "$DIR") patches $(patches_key)"
[ "$(cat "$DIR/.built" 2>/dev/null)" != "$key" ] || { log "ready in $DIR"; exit 0; }

t0=$(date +%s)
rm -rf "$DIR/bin" "$DIR/lib" "$DIR/include" "$DIR/build"
mkdir -p "$DIR/build"
arch_flag=$(flags "$ARCH" "$DIR" | cut -d' ' -f1)
cp -r "$(ls -d "$DIR"/src/musl-*/)" "$DIR/build/src"
for p in "$PATCHES"/*.patch; do
    [ -f "$p" ] || continue
    log "patch $(basename "$p")"
    patch -d "$DIR/build/src" -p1 --no-backup-if-mismatch -s < "$p" ||
        { log "$(basename "$p") does not apply"; exit 1; }
done
log "building $(basename "$(ls -d "$DIR"/src/musl-*/)") with $TRIPLET-gcc $arch_flag"
mkdir -p "$DIR/build/out"
(cd "$DIR/build/out" && CC="$TRIPLET-gcc" CFLAGS="$arch_flag -O2" CROSS_COMPILE="$TRIPLET-" \
    "$DIR"/build/src/configure --target="$MUSL_TARGET" --prefix="$DIR" --disable-shared \
    --enable-wrapper=gcc && make -j"$JOBS" && make install) > "$DIR/build.log" 2>&1 ||
    { tail -n 30 "$DIR/build.log" >&2; exit 1; }
rm -rf "$DIR/build" "$DIR/bin"
# The kernel's headers, which the libraries' sound, joystick and framebuffer code include.
for d in linux asm asm-generic; do
    cp -r "/usr/$TRIPLET/include/$d" "$DIR/include/"
done
mkdir -p "$DIR/include/sys"
cat > "$DIR/include/sys/soundcard.h" <<'H'
/* OSS lives in the kernel's headers; glibc has this forwarder, musl has not. */
#include <linux/soundcard.h>
H
echo "$key" > "$DIR/.built"
log "built in $(($(date +%s) - t0)) s"

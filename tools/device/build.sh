#!/bin/bash
# build.sh ARCH [--jobs N]: the static device programs, ARCH mipsel (the MIPS handhelds) or armel
# (the phone and the ARM926 handhelds),
# every library built from its source over musl for the oldest processor of the family:
#
#   build-device-ARCH/musl/      the C library (tools/from-debian/musl.sh)
#   build-device-ARCH/src/       the sources: Debian's SDL 1.2, SDL_mixer 1.2, alsa-lib, zlib
#                                and libpng source packages (patches applied), SDL_image's
#                                upstream tarball; ours, tools/device/patches/SOURCE-PACKAGE/,
#                                go on a copy
#   build-device-ARCH/libs/      those built static: alsa-lib's PCM alone, reading its
#                                configuration from the devices' /usr/share/alsa; SDL with
#                                framebuffer and dummy video, ALSA (linked in, not loaded),
#                                OSS as the fallback and dummy audio; SDL_mixer without music
#                                codecs; SDL_image with its PNG loader alone; and .pc files
#                                that carry the libraries a static link needs
#   build-device-ARCH/           the CMake build folder: the programs its packages carry,
#                                fulcrumfrenzy-handheld (mipsel; armel, for MiyooCFW) and
#                                fulcrumfrenzy-ezx (armel), and the targets opk, dingux-zip and
#                                ipk, or mpkg, miyoo-ipk and miyoo-zip, and device-packages
#
# Each stage leaves a stamp, so a second run fetches and rebuilds nothing but the game.
set -euo pipefail

REPO=$(cd "$(dirname "$0")/../.." && pwd)
usage() { echo "usage: $0 mipsel|armel [--jobs N]" >&2; exit 2; }

case "${1:-}" in -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;; esac
[ $# -ge 1 ] || usage
ARCH=$1; shift
JOBS=$(nproc)
while [ $# -gt 0 ]; do
    case "$1" in
        --jobs) shift; JOBS=${1:?} ;;
        *) usage ;;
    esac
    shift
done
# armel: the phone's program and the handheld one for the ARM926 handhelds (MiyooCFW).
case "$ARCH" in
    mipsel) TRIPLET=mipsel-linux-gnu PROGRAMS=handheld
            ONLY="-DFF_BUILD_HANDHELD=ON -DFF_BUILD_EZX=OFF" ;;
    armel) TRIPLET=arm-linux-gnueabi PROGRAMS="ezx handheld"
           ONLY="-DFF_BUILD_HANDHELD=ON -DFF_BUILD_EZX=ON" ;;
    *) usage ;;
esac

# The newest zlib and libpng1.6 of the mirror lack files there; these versions are complete.
DEBIAN_SOURCES="libsdl1.2 sdl-mixer1.2 alsa-lib zlib=1:1.2.13.dfsg-1 libpng1.6=1.6.39-2+deb12u5"
# Debian's patches for it are missing from the mirror: only the PNG loader is built (below).
SDL_IMAGE_VERSION=1.2.12

B="$REPO/build-device-$ARCH"
SRC="$B/src"
PREFIX="$B/libs"
mkdir -p "$B" "$SRC"
log() { echo "device-build[$ARCH]: $*"; }
t0=$(date +%s)

"$REPO/tools/from-debian/musl.sh" "$ARCH" "$B/musl" --jobs "$JOBS"
MUSL_FLAGS=$("$REPO/tools/from-debian/musl.sh" --flags "$ARCH" "$B/musl")

. "$REPO/tools/from-debian/sources.sh"
log "sources: $DEBIAN_SOURCES, SDL_image $SDL_IMAGE_VERSION"
debian_sources "$SRC/debian" $DEBIAN_SOURCES
debian_orig "$SRC/upstream" sdl-image1.2 "$SDL_IMAGE_VERSION"
tree() { ls -d "$SRC"/*/"$1"-*/ | head -n 1; }

# ---------------------------------------------------------------- libraries
# The host's pkg-config and sdl-config stay out: the libraries built here are all that is found.
cross_env=(CC="$TRIPLET-gcc $MUSL_FLAGS" AR="$TRIPLET-ar" RANLIB="$TRIPLET-ranlib"
           STRIP="$TRIPLET-strip" PKG_CONFIG=/bin/false CFLAGS="-O2"
           CPPFLAGS="-I$PREFIX/include" LDFLAGS="-static -no-pie -L$PREFIX/lib")
SDL_OFF="--disable-video-x11 --disable-dga --disable-video-dga --disable-video-directfb
         --disable-video-caca --disable-video-aalib --disable-video-ggi --disable-video-svga
         --disable-video-vgl --disable-video-wscons --disable-video-nanox --disable-video-ps2gs
         --disable-video-ps3 --disable-video-qtopia --disable-video-picogui --disable-video-opengl
         --disable-input-tslib --disable-pulseaudio --disable-alsa-shared --disable-esd
         --disable-arts --disable-nas --disable-diskaudio --disable-sdl-dlopen --disable-loadso
         --disable-cdrom --disable-pth --disable-nasm --disable-rpath"
# ALSA first, as SDL tries its drivers: OpenDingux and MiyooCFW have ALSA without OSS; RetroFW's
# kernel has OSS alone, where ALSA finds no card and SDL goes on to /dev/dsp.
SDL_ON="--enable-video-fbcon --enable-video-dummy --enable-alsa --enable-oss --enable-dummyaudio
        --enable-pthreads --enable-joystick"
# alsa-lib for SDL's PCM output alone. Its configuration is read where the devices keep it, not
# under the build folder. A static library loads nothing and links in every plugin it is built
# with: only those a card's default playback device goes through (plug, its conversions and
# dmix, as Debian's alsa.conf and cards/*.conf set it up).
ALSA_ON="--with-configdir=/usr/share/alsa --with-plugindir=/usr/lib/alsa-lib --with-libdl=no
         --without-versioned --disable-python --without-ctl-plugins
         --with-pcm-plugins=copy,linear,route,rate,plug,empty,hooks,dmix,asym
         --disable-mixer --disable-rawmidi --disable-hwdep --disable-seq --disable-ucm
         --disable-topology --disable-alisp --disable-aload --disable-old-symbols --with-debug=no"
# Built for size: nearly all of it runs once, as the device is opened. Its error messages (shown
# with LIBASOUND_DEBUG set) name their source files by their path in the source package, not on
# the build machine.
ALSA_CFLAGS="-Os -fmacro-prefix-map=$B/build-alsa-lib/=alsa-lib/"
MIXER_OFF="--disable-music-cmd --disable-music-mod --disable-music-mod-modplug
           --disable-music-midi --disable-music-timidity-midi --disable-music-native-midi
           --disable-music-fluidsynth-midi --disable-music-ogg --disable-music-flac
           --disable-music-mp3 --disable-music-mp3-mad-gpl --disable-smpegtest --disable-sdltest"
IMAGE_ONLY_PNG="--enable-png --disable-png-shared --disable-bmp --disable-gif --disable-jpg
                --disable-lbm --disable-pcx --disable-pnm --disable-tga --disable-tif --disable-xcf
                --disable-xpm --disable-xv --disable-webp --disable-sdltest"
# Our patches over a library's source, tools/device/patches/SOURCE-PACKAGE/NNNN-*.patch, in order.
PATCHES="$REPO/tools/device/patches"
PATCHES_KEY=$( (cat "$PATCHES"/{alsa-lib,libsdl1.2,sdl-mixer1.2,sdl-image1.2}/*.patch 2>/dev/null ||
    true) | md5sum)
# Rebuilt when the sources, the patches, the C library or the configuration above change.
LIBS_KEY=$(echo "$(cat "$B/musl/.built") $DEBIAN_SOURCES $SDL_IMAGE_VERSION $ALSA_ON" \
    "$ALSA_CFLAGS $SDL_OFF $SDL_ON $MIXER_OFF $IMAGE_ONLY_PNG $PATCHES_KEY" | tr -s ' \n' ' ' |
    md5sum | cut -c1-12)

# patched NAME: the source tree of NAME with our patches applied, a copy of its own, or the tree
# itself when there are none.
patched() {
    local name=$1 src copy p
    src=$(tree "$name")
    copy="$B/patched-$name"
    rm -rf "$copy"
    ls "$PATCHES/$name"/*.patch > /dev/null 2>&1 || { echo "$src"; return; }
    cp -a "$src" "$copy" # its times kept: make must not think autoconf's inputs are newer
    for p in "$PATCHES/$name"/*.patch; do
        patch -d "$copy" -p1 -s --batch --no-backup-if-mismatch < "$p" >&2 ||
            { echo "$p does not apply" >&2; exit 1; }
    done
    echo "$copy"
}

# configure_make NAME SOURCE [CONFIGURE-OPTION...]: an autoconf library, static, into PREFIX.
configure_make() {
    local name=$1 source=$2 work="$B/build-$1"
    shift 2
    log "building $name ($(basename "$source"))"
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && env "${cross_env[@]}" "$source/configure" --host="$TRIPLET" \
        --prefix="$PREFIX" --disable-shared --enable-static "$@" &&
        make -j"$JOBS" && make install) > "$B/$name.log" 2>&1 ||
        { tail -n 30 "$B/$name.log" >&2; exit 1; }
    rm -rf "$work"
}

if [ "$(cat "$PREFIX/.built" 2>/dev/null)" != "$LIBS_KEY" ]; then
    rm -rf "$PREFIX"
    # zlib's own configure builds in its source folder: a copy of it.
    log "building zlib ($(basename "$(tree zlib)"))"
    rm -rf "$B/build-zlib"
    cp -r "$(tree zlib)" "$B/build-zlib"
    (cd "$B/build-zlib" && env "${cross_env[@]}" ./configure --static --prefix="$PREFIX" &&
        make -j"$JOBS" libz.a && make install) > "$B/zlib.log" 2>&1 ||
        { tail -n 30 "$B/zlib.log" >&2; exit 1; }
    rm -rf "$B/build-zlib"
    configure_make libpng "$(tree libpng1.6)" --enable-hardware-optimizations=no
    # alsa-lib, built in a copy of its (patched) tree. Its install
    # would put its configuration into the build machine's /usr/share/alsa: only its library,
    # headers and .pc file are installed, from a staging folder.
    log "building alsa-lib ($(basename "$(tree alsa-lib)"))"
    work="$B/build-alsa-lib"
    rm -rf "$work" "$B/stage-alsa-lib"
    cp -a "$(patched alsa-lib)" "$work"
    (cd "$work" && env "${cross_env[@]}" CFLAGS="$ALSA_CFLAGS" ./configure --host="$TRIPLET" \
        --prefix="$PREFIX" --disable-shared --enable-static $ALSA_ON &&
        make -j"$JOBS" && make install DESTDIR="$B/stage-alsa-lib") > "$B/alsa-lib.log" 2>&1 ||
        { tail -n 30 "$B/alsa-lib.log" >&2; exit 1; }
    mkdir -p "$PREFIX"
    cp -r "$B/stage-alsa-lib$PREFIX/include" "$B/stage-alsa-lib$PREFIX/lib" "$PREFIX/"
    rm -rf "$work" "$B/stage-alsa-lib"
    sdl_src=$(patched libsdl1.2)
    mixer_src=$(patched sdl-mixer1.2)
    image_src=$(patched sdl-image1.2)
    configure_make sdl "$sdl_src" $SDL_OFF $SDL_ON \
        --with-alsa-prefix="$PREFIX/lib" --with-alsa-inc-prefix="$PREFIX/include"
    configure_make sdl-mixer "$mixer_src" SDL_CONFIG="$PREFIX/bin/sdl-config" \
        --with-sdl-prefix="$PREFIX" $MIXER_OFF
    configure_make sdl-image "$image_src" SDL_CONFIG="$PREFIX/bin/sdl-config" \
        --with-sdl-prefix="$PREFIX" $IMAGE_ONLY_PNG
    rm -rf "$B"/patched-*
    # pkg-config files whose Libs name everything a static link needs, in link order.
    pc="$PREFIX/lib/pkgconfig"
    sed -i 's/^Libs:.*/Libs: -L${libdir} -lSDL -lasound -lpthread -lm/; /^Libs.private:/d' \
        "$pc/sdl.pc"
    sed -i 's/^Libs:.*/Libs: -L${libdir} -lSDL_image -lpng16 -lz/' "$pc/SDL_image.pc"
    echo "$LIBS_KEY" > "$PREFIX/.built"
    # CMake keeps what pkg-config said of the old libraries: the game is configured afresh.
    rm -rf "$B/CMakeCache.txt" "$B/CMakeFiles"
fi
log "libraries ready ($(($(date +%s) - t0)) s so far)"

# -------------------------------------------------------------------- game
# Only the programs that this processor's packages carry.
log "configuring and building fulcrumfrenzy-${PROGRAMS// / and fulcrumfrenzy-} in $B"
# A cache configured with another toolchain (an older build folder) keeps its compiler, which
# would build programs for the host's C library: configure such a folder afresh.
toolchain="$REPO/cmake/toolchains/device-musl.cmake"
if [ -f "$B/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$toolchain" "$B/CMakeCache.txt"; then
    rm -rf "$B/CMakeCache.txt" "$B/CMakeFiles"
fi
cmake -S "$REPO" -B "$B" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DFF_DEVICE_TRIPLET="$TRIPLET" -DFF_DEVICE_FLAGS="$MUSL_FLAGS" -DFF_DEVICE_PREFIX="$PREFIX" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFF_TESTS=OFF $ONLY \
    > "$B/configure.log" 2>&1 || { tail -n 30 "$B/configure.log" >&2; exit 1; }
cmake --build "$B" -j"$JOBS" > "$B/build.log" 2>&1 || { tail -n 30 "$B/build.log" >&2; exit 1; }
# On mipsel `file` says "MIPS32 rel2": Debian's crtbeginS.o, crtend.o and libgcc are marked
# release 2 and the link keeps the highest mark in the ELF header and .MIPS.abiflags. The code is
# release 1 (package_test.py's ISA check reads every instruction); kernels check the ABI and
# the floating-point ABI, not the ISA level.
for p in $PROGRAMS; do
    p=fulcrumfrenzy-$p
    "$TRIPLET-strip" -o "$B/$p.stripped" "$B/$p"
    log "$p: $(file -b "$B/$p" | cut -d, -f1-5), $(stat -c %s "$B/$p.stripped") bytes stripped"
    rm -f "$B/$p.stripped"
done
log "done in $(($(date +%s) - t0)) s"

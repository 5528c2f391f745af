#!/bin/bash
# build.sh ARCH [--jobs N]: the self-contained device build, ARCH mipsel (handheld) or armel
# (phone). Both programs are linked statically, so they need no library of the device:
#
#   build-device-ARCH/sysroot/   the target's Debian packages (tools/cross/make-sysroot.sh),
#                                with the static libpng and zlib that SDL_image needs
#   build-device-ARCH/src/       Debian's SDL 1.2 and SDL_mixer 1.2 sources (apt-get source
#                                through a private deb-src list and apt state, patches applied)
#   build-device-ARCH/sdl/       those built static for a device (framebuffer and dummy video,
#                                OSS and dummy audio, no codecs), Debian's static SDL_image
#                                without its JPG/TIF/WEBP loaders, and .pc files that carry the
#                                libraries a static link needs
#   build-device-ARCH/           the CMake build folder: fulcrumfrenzy-handheld and
#                                fulcrumfrenzy-ezx, and the targets opk, dingux-zip, mpkg and
#                                device-packages
#
# Each stage leaves a stamp, so a second run fetches and rebuilds nothing but the game.
set -euo pipefail

REPO=$(cd "$(dirname "$0")/../.." && pwd)
HERE="$REPO/tools/device"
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
case "$ARCH" in
    mipsel) TRIPLET=mipsel-linux-gnu ;;
    armel) TRIPLET=arm-linux-gnueabi ;;
    *) usage ;;
esac

B="$REPO/build-device-$ARCH"
SYSROOT="$B/sysroot"
SRC="$B/src"
PREFIX="$B/sdl"
MULTI="$SYSROOT/usr/lib/$TRIPLET"
mkdir -p "$B" "$SRC"
log() { echo "device-build[$ARCH]: $*"; }
t0=$(date +%s)

# The static libpng and zlib come with their -dev packages.
export FF_SYSROOT_EXTRA_PKGS="libpng-dev zlib1g-dev"
"$REPO/tools/cross/make-sysroot.sh" "$ARCH" "$SYSROOT" | tail -n 1

# ------------------------------------------------------------------ sources
if [ ! -f "$SRC/.fetched" ]; then
    log "fetching the SDL and SDL_mixer sources"
    apt_dir="$SRC/.apt"
    rm -rf "$apt_dir"
    # The host's own mirrors as source lists, with the host's pinning.
    . "$REPO/tools/cross/private-apt.sh"
    private_apt "$apt_dir" "" deb-src 'Dir::Etc::Preferences "/etc/apt/preferences";' \
        'Dir::Etc::PreferencesParts "/etc/apt/preferences.d";'
    private_apt_update
    rm -rf "$SRC"/libsdl1.2-* "$SRC"/sdl-mixer1.2-*
    (cd "$SRC" && apt-get -q source libsdl1.2 sdl-mixer1.2) > "$SRC/source.log" 2>&1 ||
        { tail -n 30 "$SRC/source.log" >&2; exit 1; }
    unset APT_CONFIG
    rm -rf "$apt_dir" "$SRC"/*.orig.tar.* "$SRC"/*.debian.tar.* "$SRC"/*.dsc
    touch "$SRC/.fetched"
fi
SDL_SRC=$(ls -d "$SRC"/libsdl1.2-*/ | head -n 1)
MIXER_SRC=$(ls -d "$SRC"/sdl-mixer1.2-*/ | head -n 1)

# --------------------------------------------------------- SDL and SDL_mixer
# The host's pkg-config and sdl-config stay out: the device libraries are all that is found.
cross_env=(CC="$TRIPLET-gcc --sysroot=$SYSROOT" AR="$TRIPLET-ar" RANLIB="$TRIPLET-ranlib"
           STRIP="$TRIPLET-strip" PKG_CONFIG=/bin/false CFLAGS="-O2")
SDL_OFF="--disable-video-x11 --disable-dga --disable-video-dga --disable-video-directfb
         --disable-video-caca --disable-video-aalib --disable-video-ggi --disable-video-svga
         --disable-video-vgl --disable-video-wscons --disable-video-nanox --disable-video-ps2gs
         --disable-video-ps3 --disable-video-qtopia --disable-video-picogui --disable-video-opengl
         --disable-input-tslib --disable-pulseaudio --disable-alsa --disable-esd --disable-arts
         --disable-nas --disable-diskaudio --disable-sdl-dlopen --disable-loadso --disable-cdrom
         --disable-pth --disable-nasm --disable-rpath"
SDL_ON="--enable-video-fbcon --enable-video-dummy --enable-oss --enable-dummyaudio
        --enable-pthreads --enable-joystick"
MIXER_OFF="--disable-music-cmd --disable-music-mod --disable-music-mod-modplug
           --disable-music-midi --disable-music-timidity-midi --disable-music-native-midi
           --disable-music-fluidsynth-midi --disable-music-ogg --disable-music-flac
           --disable-music-mp3 --disable-music-mp3-mad-gpl --disable-smpegtest --disable-sdltest"
# Rebuilt when the configuration above changes.
SDL_KEY=$(echo "$TRIPLET $SDL_OFF $SDL_ON $MIXER_OFF" | tr -s ' \n' ' ' | md5sum | cut -c1-12)

if [ "$(cat "$PREFIX/.built" 2>/dev/null)" != "$SDL_KEY" ]; then
    rm -rf "$PREFIX" "$B/sdl-build" "$B/mixer-build"
    mkdir -p "$B/sdl-build" "$B/mixer-build"
    log "building SDL 1.2 ($(basename "$SDL_SRC"))"
    (cd "$B/sdl-build" && env "${cross_env[@]}" "$SDL_SRC/configure" --host="$TRIPLET" \
        --prefix="$PREFIX" --disable-shared --enable-static $SDL_OFF $SDL_ON &&
        make -j"$JOBS" && make install) > "$B/sdl-build.log" 2>&1 ||
        { tail -n 30 "$B/sdl-build.log" >&2; exit 1; }
    log "building SDL_mixer 1.2 ($(basename "$MIXER_SRC"))"
    (cd "$B/mixer-build" && env "${cross_env[@]}" SDL_CONFIG="$PREFIX/bin/sdl-config" \
        "$MIXER_SRC/configure" --host="$TRIPLET" --prefix="$PREFIX" --disable-shared \
        --enable-static --with-sdl-prefix="$PREFIX" $MIXER_OFF &&
        make -j"$JOBS" && make install) > "$B/mixer-build.log" 2>&1 ||
        { tail -n 30 "$B/mixer-build.log" >&2; exit 1; }
    rm -rf "$B/sdl-build" "$B/mixer-build"
    echo "$SDL_KEY" > "$PREFIX/.built"
fi
log "SDL and SDL_mixer ready ($(($(date +%s) - t0)) s so far)"

# ---------------------------------------------------------------- SDL_image
# Debian's static archive with its JPG, TIF and WEBP objects replaced (see img_png_only.c).
STUB="$HERE/img_png_only.c"
if [ ! -f "$PREFIX/lib/libSDL_image.a" ] || [ "$STUB" -nt "$PREFIX/lib/libSDL_image.a" ]; then
    work="$B/sdl-image"
    rm -rf "$work"
    mkdir -p "$work"
    cp "$MULTI/libSDL_image.a" "$work/libSDL_image.a"
    "$TRIPLET-ar" d "$work/libSDL_image.a" IMG_jpg.o IMG_tif.o IMG_webp.o
    "$TRIPLET-gcc" --sysroot="$SYSROOT" -O2 -Wall -Wextra -Werror -I"$PREFIX/include/SDL" \
        -c "$STUB" -o "$work/img_png_only.o"
    "$TRIPLET-ar" rs "$work/libSDL_image.a" "$work/img_png_only.o"
    cp "$SYSROOT/usr/include/SDL/SDL_image.h" "$PREFIX/include/SDL/"
    mv "$work/libSDL_image.a" "$PREFIX/lib/"
    rm -rf "$work"
fi
# pkg-config files whose Libs name everything a static link needs, in link order.
pc="$PREFIX/lib/pkgconfig"
sed -i 's/^Libs:.*/Libs: -L${libdir} -lSDL -lpthread -lm/; /^Libs.private:/d' "$pc/sdl.pc"
cat > "$pc/SDL_image.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL_image
Description: PNG loading for SDL, static, for the device build
Version: $(sed -n 's/^Version: //p' "$MULTI/pkgconfig/SDL_image.pc")
Requires: sdl
Libs: -L\${libdir} -lSDL_image -lpng16 -lz
Cflags: -I\${includedir}/SDL
PC

# -------------------------------------------------------------------- game
log "configuring and building the programs in $B"
cmake -S "$REPO" -B "$B" -DCMAKE_TOOLCHAIN_FILE="$REPO/cmake/toolchains/$TRIPLET.cmake" \
    -DFF_SYSROOT="$SYSROOT" -DFF_DEVICE_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFF_TESTS=OFF -DFF_BUILD_HANDHELD=ON -DFF_BUILD_EZX=ON > "$B/configure.log" 2>&1 ||
    { tail -n 30 "$B/configure.log" >&2; exit 1; }
cmake --build "$B" -j"$JOBS" > "$B/build.log" 2>&1 || { tail -n 30 "$B/build.log" >&2; exit 1; }
for p in fulcrumfrenzy-handheld fulcrumfrenzy-ezx; do
    "$TRIPLET-strip" -o "$B/$p.stripped" "$B/$p"
    log "$p: $(file -b "$B/$p" | cut -d, -f1-5), $(stat -c %s "$B/$p.stripped") bytes stripped"
    rm -f "$B/$p.stripped"
done
log "done in $(($(date +%s) - t0)) s"

#!/bin/bash
# make-sysroot.sh ARCH DIR
#
# Builds a cross-compilation sysroot in DIR for ARCH (mipsel or armel) out of
# that architecture's own Debian bookworm packages, without installing them:
#
#   1. a private apt state under DIR/.ff-apt (own APT_CONFIG with
#      APT::Architecture=ARCH, own lists/cache/status folders, the same
#      sources as the host's /etc/apt/sources.list*),
#   2. the dependency closure of the SDL 1.2 / SDL_image / SDL_mixer runtime
#      and -dev packages, libc6-dev, libstdc++ dev and libgtest-dev is worked
#      out by apt against an empty dpkg status (nothing "installed"),
#   3. `apt-get download` of each package and `dpkg-deb -x` into DIR,
#   4. absolute symlinks inside DIR are rewritten as relative ones (an
#      absolute link such as usr/lib/<triplet>/libm.so -> /lib/<triplet>/libm.so.6
#      dangles on the host, and the linker then silently takes libm.a),
#   5. a few sanity checks, then a stamp file DIR/.ff-sysroot-complete.
#
# Idempotent: when the stamp exists and matches ARCH and the package list,
# nothing is done. Use --force to rebuild. Needs no root and installs nothing
# into the host system (see install-host-tools.sh for the cross compilers).
#
# Environment:
#   FF_SYSROOT_EXTRA_PKGS   extra packages to add to the sysroot
#   FF_SYSROOT_KEEP_DEBS=1  keep downloaded .deb files in DIR/.ff-apt/debs
#   FF_SYSROOT_KEEP_APT=1   keep the private apt lists and caches (~110 MB)
set -euo pipefail

usage() { echo "usage: $0 [--force] mipsel|armel DIR" >&2; exit 2; }

FORCE=0
if [ "${1:-}" = "--force" ]; then FORCE=1; shift; fi
[ $# -eq 2 ] || usage
ARCH=$1
DIR=$2

case "$ARCH" in
    mipsel) TRIPLET=mipsel-linux-gnu;   LDSO=lib/ld.so.1 ;;
    armel)  TRIPLET=arm-linux-gnueabi;  LDSO=lib/ld-linux.so.3 ;;
    *) usage ;;
esac

# Taken with their whole dependency closure: the runtime libraries (what the
# programs load under qemu and what ld needs to check the DT_NEEDED chain of
# libSDL*.so), the C and C++ development files and GoogleTest.
PKGS="libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2
      libc6 libc6-dev libstdc++6 libstdc++-12-dev libgcc-s1
      libgtest-dev ${FF_SYSROOT_EXTRA_PKGS:-}"
# Taken alone (headers, libSDL*.so links, .pc files). Their own -dev
# dependencies (X11, PulseAudio, ALSA, GL/GLU, glib...) are only needed for
# static linking and would pull in Mesa with LLVM and Python: ~270 MB more.
NODEPS_PKGS="libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev"
PKGS=$(echo $PKGS | tr ' ' '\n' | sort -u | tr '\n' ' ')
STAMP_CONTENT="arch=$ARCH triplet=$TRIPLET pkgs=$PKGS nodeps=$NODEPS_PKGS"

log() { echo "make-sysroot[$ARCH]: $*"; }

mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
STAMP="$DIR/.ff-sysroot-complete"

if [ $FORCE = 0 ] && [ -f "$STAMP" ] && [ "$(head -n1 "$STAMP")" = "$STAMP_CONTENT" ]; then
    log "$DIR is complete (stamp $(basename "$STAMP")), nothing to do"
    exit 0
fi
rm -f "$STAMP"

T0=$(date +%s.%N)
elapsed() { awk -v a="$T0" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b-a}'; }

# ---------------------------------------------------------------- apt state
. "$(dirname "$0")/private-apt.sh"
APTDIR="$DIR/.ff-apt"
private_apt "$APTDIR" "$ARCH" deb 'APT::Install-Recommends "false";' \
    'APT::Install-Suggests "false";' 'APT::Get::Assume-Yes "true";'
log "apt sources: $(cd "$APTDIR/etc" && ls sources.list sources.list.d/* 2>/dev/null | tr '\n' ' ')"

log "apt-get update (private state in $APTDIR)"
private_apt_update

# ------------------------------------------------------ dependency closure
# Simulated install against an empty dpkg status: apt's own resolver picks
# exactly one provider for each alternative.
log "resolving dependencies of: $PKGS (plus, without dependencies: $NODEPS_PKGS)"
if ! apt-get -s install $PKGS > "$APTDIR/resolve.log" 2>&1; then
    cat "$APTDIR/resolve.log" >&2
    exit 1
fi
# "Inst name (version release [arch]) [...]" -> name:arch=version
# (with an empty status there is no "[old version]" field after the name)
{
    awk '/^Inst /{
            v = $3; sub(/^\(/, "", v)
            a = ""
            if (match($0, /\[[a-z0-9]+\]\)/)) a = substr($0, RSTART + 1, RLENGTH - 3)
            print $2 ":" a "=" v
         }' "$APTDIR/resolve.log"
    # the no-dependency -dev packages, at the candidate version
    for p in $NODEPS_PKGS; do
        v=$(apt-cache policy "$p" | awk '/Candidate:/{print $2}')
        [ -n "$v" ] && [ "$v" != "(none)" ] || { log "no candidate for $p"; exit 1; }
        echo "$p:$ARCH=$v"
    done
} | sort -u > "$APTDIR/packages.txt"
NPKG=$(wc -l < "$APTDIR/packages.txt")
[ "$NPKG" -gt 0 ] || { log "no package resolved"; cat "$APTDIR/resolve.log" >&2; exit 1; }
log "$NPKG packages to fetch (list in .ff-apt/packages.txt)"

# ----------------------------------------------------------------- download
log "apt-get download"
( cd "$APTDIR/debs" && xargs -a "$APTDIR/packages.txt" apt-get -q download ) \
    > "$APTDIR/download.log" 2>&1 || { tail -n 30 "$APTDIR/download.log" >&2; exit 1; }
DEBS_MB=$(du -sm "$APTDIR/debs" | cut -f1)
log "downloaded $(ls "$APTDIR/debs"/*.deb | wc -l) .deb files, ${DEBS_MB} MB, $(elapsed) s so far"

# ------------------------------------------------------------------ extract
log "extracting into $DIR"
for deb in "$APTDIR"/debs/*.deb; do
    dpkg-deb -x "$deb" "$DIR"
done

# ------------------------------------------------ absolute -> relative links
n=0
while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    case "$target" in
        /*)
            rel=$(realpath -s -m --relative-to="$(dirname "$link")" "$DIR$target")
            ln -sfn "$rel" "$link"
            n=$((n + 1))
            ;;
    esac
done < <(find "$DIR" -path "$APTDIR" -prune -o -type l -print0)
log "rewrote $n absolute symlinks as relative"

# Absolute paths inside linker scripts (libc.so, libm.so, libpthread.so...)
# are fine: ld looks them up inside the sysroot when the script is in it.

# Not needed for building or running: docs, man pages, translations.
rm -rf "$DIR"/usr/share/doc "$DIR"/usr/share/man "$DIR"/usr/share/info "$DIR"/usr/share/locale

if [ "${FF_SYSROOT_KEEP_DEBS:-0}" != 1 ]; then
    rm -f "$APTDIR"/debs/*.deb
fi
if [ "${FF_SYSROOT_KEEP_APT:-0}" != 1 ]; then
    # package lists and apt's binary caches; the package list used stays in packages.txt
    rm -rf "$APTDIR/state/lists" "$APTDIR/cache"
fi

# ------------------------------------------------------------------- checks
fail=0
check() { if [ -e "$DIR/$1" ]; then :; else log "MISSING: $1"; fail=1; fi; }
check "$LDSO"
check "usr/include/SDL/SDL.h"
check "usr/include/SDL/SDL_image.h"
check "usr/include/SDL/SDL_mixer.h"
check "usr/include/stdio.h"
check "usr/lib/$TRIPLET/libSDL.so"
check "usr/lib/$TRIPLET/libSDL_image.so"
check "usr/lib/$TRIPLET/libSDL_mixer.so"
check "usr/lib/$TRIPLET/pkgconfig/sdl.pc"
check "usr/lib/$TRIPLET/pkgconfig/SDL_image.pc"
check "usr/lib/$TRIPLET/pkgconfig/SDL_mixer.pc"
check "usr/lib/$TRIPLET/libgtest.a"
check "usr/lib/$TRIPLET/cmake/GTest/GTestConfig.cmake"
# libm.so must lead to the shared libm (a symlink or a linker script naming
# libm.so.6), not be a dangling link that lets ld fall back to libm.a.
LIBM="$DIR/usr/lib/$TRIPLET/libm.so"
if [ -L "$LIBM" ]; then
    [ -e "$LIBM" ] || { log "libm.so is a dangling link"; fail=1; }
elif [ -f "$LIBM" ] && grep -q 'libm\.so\.6' "$LIBM"; then
    :
else
    log "libm.so not usable"; fail=1
fi
dangling=$(find "$DIR" -path "$APTDIR" -prune -o -xtype l -print | wc -l)
log "dangling symlinks left: $dangling"
[ $fail = 0 ] || { log "sysroot incomplete"; exit 1; }

SIZE_MB=$(du -sm --exclude=.ff-apt "$DIR" | cut -f1)
{
    echo "$STAMP_CONTENT"
    echo "packages=$NPKG size_mb=$SIZE_MB debs_mb=$DEBS_MB date=$(date -u +%FT%TZ)"
} > "$STAMP"
log "done: $NPKG packages, sysroot ${SIZE_MB} MB (downloads ${DEBS_MB} MB), $(elapsed) s"

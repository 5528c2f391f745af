#!/bin/bash
# build-all.sh: builds the game for its real processors and checks it under qemu.
#
#   mipsel (handheld): fulcrumfrenzy-handheld, build-mipsel/, sysroot-mipsel/
#   armel  (phone):    fulcrumfrenzy-ezx,      build-armel/,  sysroot-armel/
#
# Stages, each timed:
#   host-tools  cross compilers + qemu-user (tools/cross/install-host-tools.sh)
#   sysroot     tools/from-debian/make-sysroot.sh ARCH (skipped when already complete)
#   configure   cmake with cmake/toolchains/<triplet>.cmake
#   build       cmake --build
#   ctest       the GoogleTest programs under qemu (CMAKE_CROSSCOMPILING_EMULATOR)
#   file        `file` of the program names the right processor
#   smoke       the program under qemu with dummy SDL drivers, a temporary HOME
#               and the repo root as working directory; SIGTERM after a few
#               seconds; expects exit status 0 and $HOME/.fulcrumfrenzyrc
#
# Usage: tools/cross/build-all.sh [options]
#   --quick            cheap mode for CI: --no-tests, and only mipsel unless
#                      --arch says otherwise
#   --arch A           only this architecture (mipsel or armel); may be repeated
#   --no-tests         configure with FF_TESTS=OFF, skip ctest
#   --exclude REGEX    leave the ctest tests matching REGEX out (ctest -E), e.g.
#                      Soak: its 200,000 frames take minutes under emulation
#   --no-host-tools    do not run install-host-tools.sh
#   --smoke-seconds N  how long the program runs before SIGTERM (default 4)
#   --jobs N           build/ctest parallelism (default: nproc)
#   --fresh            delete the build folders first
# Environment:
#   FF_SYSROOT_BASE    where sysroot-<arch>/ go (default: the repo root;
#                      /sysroot*/ and /build*/ are ignored by git)
#   FF_BUILD_BASE      where build-<arch>/ go (default: the repo root)
#   FF_TARGET_FLAGS    extra compiler flags for the target (toolchain files);
#                      a build folder configured with other flags is made anew
#   FF_QEMU_CPU        CPU model for qemu (default 24Kf / arm926)
#
# Exit status: 0 when every stage of every selected architecture passed.
set -uo pipefail

REPO=$(cd "$(dirname "$0")/../.." && pwd)
HERE="$REPO/tools/cross"

ARCHES=()
TESTS=1
HOST_TOOLS=1
SMOKE_SECONDS=4
JOBS=$(nproc)
FRESH=0
EXCLUDE=""
MODE=full
while [ $# -gt 0 ]; do
    case "$1" in
        --quick) MODE=quick; TESTS=0 ;;
        --arch) shift; case "${1:-}" in mipsel|armel) ARCHES+=("$1") ;; *) echo "bad --arch ${1:-}" >&2; exit 2 ;; esac ;;
        --no-tests) TESTS=0 ;;
        --exclude) shift; EXCLUDE=${1:?} ;;
        --no-host-tools) HOST_TOOLS=0 ;;
        --smoke-seconds) shift; SMOKE_SECONDS=${1:?} ;;
        --jobs) shift; JOBS=${1:?} ;;
        --fresh) FRESH=1 ;;
        -h|--help) sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
if [ ${#ARCHES[@]} -eq 0 ]; then
    if [ $MODE = quick ]; then ARCHES=(mipsel); else ARCHES=(mipsel armel); fi
fi

SYSROOT_BASE=${FF_SYSROOT_BASE:-$REPO}
BUILD_BASE=${FF_BUILD_BASE:-$REPO}

# ------------------------------------------------------------ bookkeeping
now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.1f", b-a}'; }
RESULTS=()   # "arch|stage|status|seconds|note"
FAILED=0
record() {   # arch stage status seconds [note]
    RESULTS+=("$1|$2|$3|$4|${5:-}")
    [ "$3" = FAIL ] && FAILED=1
    printf '==> [%s] %s: %s (%s s)%s\n' "$1" "$2" "$3" "$4" "${5:+ - $5}"
}
# run_stage ARCH STAGE LOG cmd...: runs cmd with output in LOG, records the time.
run_stage() {
    local arch=$1 stage=$2 log=$3; shift 3
    local t0 rc
    echo "--> [$arch] $stage: $*"
    t0=$(now)
    "$@" > "$log" 2>&1
    rc=$?
    if [ $rc -eq 0 ]; then
        record "$arch" "$stage" ok "$(secs "$t0" "$(now)")"
    else
        record "$arch" "$stage" FAIL "$(secs "$t0" "$(now)")" "exit $rc, log $log"
        echo "----- last lines of $log -----"
        tail -n 40 "$log"
        echo "-------------------------------"
    fi
    return $rc
}

arch_info() {  # sets TRIPLET PROFILE PROGRAM QEMU QCPU FILE_RE for $1
    case "$1" in
        mipsel)
            TRIPLET=mipsel-linux-gnu; PROFILE=handheld; PROGRAM=fulcrumfrenzy-handheld
            QEMU=qemu-mipsel; QCPU=${FF_QEMU_CPU:-24Kf}
            FILE_RE='ELF 32-bit LSB .*MIPS, MIPS32 rel2' ;;
        armel)
            TRIPLET=arm-linux-gnueabi; PROFILE=ezx; PROGRAM=fulcrumfrenzy-ezx
            QEMU=qemu-arm; QCPU=${FF_QEMU_CPU:-arm926}
            FILE_RE='ELF 32-bit LSB .*ARM, EABI5' ;;
    esac
}

T_ALL=$(now)
echo "build-all: mode=$MODE arches=${ARCHES[*]} tests=$TESTS jobs=$JOBS repo=$REPO"

# ------------------------------------------------------------- host tools
if [ $HOST_TOOLS = 1 ]; then
    run_stage host host-tools "$BUILD_BASE/build-cross-host-tools.log" "$HERE/install-host-tools.sh" \
        || { echo "build-all: cannot go on without the host tools"; exit 1; }
    sed 's/^/    /' "$BUILD_BASE/build-cross-host-tools.log" | tail -n 3
    rm -f "$BUILD_BASE/build-cross-host-tools.log"
fi

# ----------------------------------------------------------- per architecture
# The smoke run's program and home folder, for the clean-up on an interrupt.
SMOKE_PID="" SMOKE_HOME=""
smoke_cleanup() {
    [ -z "$SMOKE_PID" ] || kill -KILL "$SMOKE_PID" 2>/dev/null
    [ -z "$SMOKE_HOME" ] || rm -rf "$SMOKE_HOME"
    SMOKE_PID="" SMOKE_HOME=""
}
trap 'smoke_cleanup; exit 130' INT TERM
trap smoke_cleanup EXIT

smoke() {  # arch sysroot build-dir log
    local arch=$1 sysroot=$2 bdir=$3 log=$4
    local home pid rc i
    home=$(mktemp -d /tmp/ff-smoke-home.XXXXXX)
    SMOKE_HOME=$home
    (
        cd "$REPO" || exit 97
        echo "working directory $REPO, HOME=$home"
        echo "command: $QEMU -cpu $QCPU -L $sysroot $bdir/$PROGRAM"
        exec env HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            "$QEMU" -cpu "$QCPU" -L "$sysroot" "$bdir/$PROGRAM"
    ) > "$log" 2>&1 &
    pid=$!
    SMOKE_PID=$pid
    sleep "$SMOKE_SECONDS"
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"; rc=$?; SMOKE_PID=""
        echo "smoke: the program ended by itself within ${SMOKE_SECONDS} s, status $rc" >> "$log"
        smoke_cleanup
        return 1
    fi
    kill -TERM "$pid"
    for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "smoke: still running 10 s after SIGTERM, killing it" >> "$log"
        kill -KILL "$pid"; wait "$pid" 2>/dev/null; SMOKE_PID=""
        smoke_cleanup
        return 1
    fi
    wait "$pid"; rc=$?; SMOKE_PID=""
    echo "smoke: exit status after SIGTERM: $rc" >> "$log"
    local ok=0
    [ $rc -eq 0 ] || ok=1
    if [ -s "$home/.fulcrumfrenzyrc" ]; then
        echo "smoke: $home/.fulcrumfrenzyrc written ($(wc -c < "$home/.fulcrumfrenzyrc") bytes):" >> "$log"
        sed 's/^/    /' "$home/.fulcrumfrenzyrc" >> "$log"
    else
        echo "smoke: $home/.fulcrumfrenzyrc missing or empty" >> "$log"
        ok=1
    fi
    smoke_cleanup
    return $ok
}

for arch in "${ARCHES[@]}"; do
    arch_info "$arch"
    SYSROOT="$SYSROOT_BASE/sysroot-$arch"
    BDIR="$BUILD_BASE/build-$arch"
    echo
    echo "build-all: ===== $arch: $PROGRAM ($PROFILE profile), sysroot $SYSROOT, build $BDIR"
    [ $FRESH = 1 ] && rm -rf "$BDIR"
    FLAGS_OPT=()
    if [ -n "${FF_TARGET_FLAGS+set}" ]; then
        FLAGS_OPT=(-DFF_TARGET_FLAGS="$FF_TARGET_FLAGS")
        old=$(sed -n 's/^FF_TARGET_FLAGS:STRING=//p' "$BDIR/CMakeCache.txt" 2>/dev/null)
        if [ -f "$BDIR/CMakeCache.txt" ] && [ "$old" != "$FF_TARGET_FLAGS" ]; then
            echo "    FF_TARGET_FLAGS changed ('$old' -> '$FF_TARGET_FLAGS'): new build folder"
            rm -rf "$BDIR"
        fi
    fi
    mkdir -p "$BDIR"

    run_stage "$arch" sysroot "$BDIR/sysroot.log" "$REPO/tools/from-debian/make-sysroot.sh" "$arch" "$SYSROOT" || continue
    sed 's/^/    /' "$BDIR/sysroot.log" | tail -n 2
    if [ -f "$SYSROOT/.ff-sysroot-complete" ]; then
        echo "    sysroot size: $(du -sh --exclude=.ff-apt "$SYSROOT" | cut -f1)"
    fi

    if [ $PROFILE = handheld ]; then
        PROFILE_OPTS=(-DFF_BUILD_HANDHELD=ON -DFF_BUILD_EZX=OFF)
    else
        PROFILE_OPTS=(-DFF_BUILD_HANDHELD=OFF -DFF_BUILD_EZX=ON)
    fi
    if [ $TESTS = 1 ]; then TEST_OPT=-DFF_TESTS=ON; else TEST_OPT=-DFF_TESTS=OFF; fi

    run_stage "$arch" configure "$BDIR/configure.log" \
        cmake -S "$REPO" -B "$BDIR" \
            -DCMAKE_TOOLCHAIN_FILE="$REPO/cmake/toolchains/$TRIPLET.cmake" \
            -DFF_SYSROOT="$SYSROOT" "${PROFILE_OPTS[@]}" "$TEST_OPT" ${FLAGS_OPT[@]+"${FLAGS_OPT[@]}"} || continue

    run_stage "$arch" build "$BDIR/build.log" cmake --build "$BDIR" -j"$JOBS" || continue

    if [ $TESTS = 1 ]; then
        if run_stage "$arch" ctest "$BDIR/ctest.log" \
                ctest --test-dir "$BDIR" --output-on-failure -j"$JOBS" --timeout 900 \
                      ${EXCLUDE:+-E "$EXCLUDE"}; then
            :
        fi
        grep -E 'tests passed|tests failed' "$BDIR/ctest.log" | sed 's/^/    /'
    fi

    t0=$(now)
    out=$(file -b "$BDIR/$PROGRAM" 2>&1)
    echo "    file: $out"
    out=${out%%, BuildID*}
    if echo "$out" | grep -Eq "$FILE_RE"; then
        record "$arch" file ok "$(secs "$t0" "$(now)")" "$out"
    else
        record "$arch" file FAIL "$(secs "$t0" "$(now)")" "$out (expected /$FILE_RE/)"
    fi

    echo "--> [$arch] smoke: $QEMU -cpu $QCPU -L $SYSROOT $PROGRAM for ${SMOKE_SECONDS} s, then SIGTERM"
    t0=$(now)
    if smoke "$arch" "$SYSROOT" "$BDIR" "$BDIR/smoke.log"; then
        record "$arch" smoke ok "$(secs "$t0" "$(now)")" "exit 0, .fulcrumfrenzyrc written"
    else
        record "$arch" smoke FAIL "$(secs "$t0" "$(now)")" "log $BDIR/smoke.log"
    fi
    sed 's/^/    /' "$BDIR/smoke.log" | tail -n 12
done

# ----------------------------------------------------------------- summary
echo
echo "build-all: summary (mode $MODE, total $(secs "$T_ALL" "$(now)") s)"
printf '  %-7s %-10s %-5s %8s  %s\n' arch stage ok seconds note
for r in "${RESULTS[@]}"; do
    IFS='|' read -r a s st t n <<< "$r"
    printf '  %-7s %-10s %-5s %8s  %s\n' "$a" "$s" "$st" "$t" "$n"
done
if [ $FAILED = 0 ]; then
    echo "build-all: all stages passed"
else
    echo "build-all: SOME STAGES FAILED"
fi
exit $FAILED

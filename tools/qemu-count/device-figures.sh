#!/bin/bash
# device-figures.sh [--check] [--arch mipsel|armel]... [--frames N] [--jobs N]
#
# The benchmark on the device programs' own code, counted in their processors' instructions:
# ff-bench of each device build folder (build-device-ARCH, made by tools/device/build.sh, which
# this runs first), the same libfulcrum.a, libsound.a and static SDL, SDL_image, SDL_mixer and
# musl that the packaged program links, with the benchmark's scripted display. It runs under
# qemu-user with the counting plugin (count.c, built into build-qemu-count/), which counts
# the instructions of the thread that marks the frames: the main thread's inside each frame's
# work in the scenarios, SDL's audio thread's inside each buffer's mixing with --mixer.
# Nothing is linked in front of SDL or musl: fills, blits and allocations are not counted.
#
#   (default)  the figures: the scenarios' instructions a frame (mean, least, most); the
#              busiest frame's divisions, data accesses and the lines a modelled data cache
#              misses, and its functions; the mixer's instructions per second of audio and
#              their share of a 200 MHz core (one instruction a cycle), for each set of effects
#   --check    what CI runs: a short busiest run counted twice must give the same count for
#              every frame; 60 frames with the game's draws held back must leave the screen
#              as it was; the library hashes (ff-bench --library-hashes) and two recordings
#              of the game's five effects, mixed on SDL's audio thread and counted, must be the
#              bytes that the desktop build (Debian's own SDL, build-bench/) gives, and the two
#              counts of each buffer at most MIXER_SPREAD (160) instructions apart (SDL_mixer
#              reads the real clock once a buffer, and ARM divides it in software); prints the
#              short run's mean and the mixer's share
#
# Default: both processors, 2000 frames of the busiest play (as the x86 figures: 300 for the
# profile and the other scenarios).
set -euo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
cd "$REPO"
check=0 frames=2000 jobs=6 arches=()
while [ $# -gt 0 ]; do
    case "$1" in
        --check) check=1 ;;
        --arch) shift; arches+=("${1:?}") ;;
        --frames) shift; frames=${1:?} ;;
        --jobs) shift; jobs=${1:?} ;;
        *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
    esac
    shift
done
[ ${#arches[@]} -gt 0 ] || arches=(mipsel armel)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d /tmp/device-figures.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

tools/qemu-count/build.sh build-qemu-count > /dev/null
plugin=$REPO/build-qemu-count/libcount.so

prefix_of() { case "$1" in mipsel) echo mipsel-linux-gnu ;; armel) echo arm-linux-gnueabi ;; esac; }
qemu_of() { case "$1" in mipsel) echo qemu-mipsel ;; armel) echo qemu-arm ;; esac; }

# counted ARCH OUT ARGS...: ff-bench of ARCH under the plugin; the counts go to OUT.
counted() {
    local arch=$1 out=$2 bench="build-device-$1/bench/ff-bench" marks="" m a
    shift 2
    for m in on off frame drop; do
        a=$("$(prefix_of "$arch")-nm" "$bench" | awk -v s="bench_count_$m" '$3 == s {print $1}')
        marks="$marks,$m=$a"
    done
    "$(qemu_of "$arch")" -plugin "$plugin,out=$out$marks${PROFILE:+,profile=on}${CACHE:+,cache=on}" \
        "$bench" "$@"
}

# frames_summary FILE: mean, least and most of its frames.
frames_summary() {
    awk '$1 == "frame" { n++; s += $3; if (n == 1 || $3 < lo) lo = $3; if ($3 > hi) hi = $3 }
         END { printf "%d frames, mean %.0f, least %d, most %d\n", n, s / n, lo, hi }' "$1"
}

for arch in "${arches[@]}"; do
    tools/device/build.sh "$arch" --jobs "$jobs" > "$tmp/build-$arch.log" 2>&1 ||
        { tail -n 20 "$tmp/build-$arch.log" >&2; exit 1; }
    cmake -DFF_BENCH=ON "build-device-$arch" > /dev/null
    cmake --build "build-device-$arch" --target ff-bench -j"$jobs" > /dev/null
done

five=fire,hit,land,crush,level
if [ "$check" = 1 ]; then
    if [ ! -x build-bench/bench/ff-bench ]; then
        cmake -S . -B build-bench -DFF_BENCH=ON -DFF_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
            > /dev/null
    fi
    cmake --build build-bench --target ff-bench -j"$jobs" > /dev/null
    build-bench/bench/ff-bench --library-hashes "$tmp/library-desktop.txt"
    build-bench/bench/ff-bench --mixer "$five" --seconds 2 --record "$tmp/mix-desktop.wav" \
        > /dev/null
    status=0
    for arch in "${arches[@]}"; do
        for run in 1 2; do
            counted "$arch" "$tmp/count-$arch-$run.txt" --scenario busiest --frames 60 \
                --mode dirty --no-startup > /dev/null
        done
        if ! cmp -s <(grep '^frame' "$tmp/count-$arch-1.txt") \
            <(grep '^frame' "$tmp/count-$arch-2.txt"); then
            echo "$arch: two runs counted other instructions" >&2
            status=1
        fi
        echo "$arch busiest play, $(frames_summary "$tmp/count-$arch-1.txt"), the same in two runs"
        # The game's draws held back (the "nothing drawn" and "full repaint" rows) by an empty
        # clip rectangle: 60 frames of them must leave the screen as the first left it.
        for n in 1 60; do
            "$(qemu_of "$arch")" "build-device-$arch/bench/ff-bench" --scenario busiest \
                --mode none --frames "$n" --no-startup --bmp "$tmp/none-$arch-$n.bmp" > /dev/null
        done
        if cmp -s "$tmp/none-$arch-1.bmp" "$tmp/none-$arch-60.bmp"; then
            echo "$arch held draws: 60 busiest frames with nothing drawn left the screen as it was"
        else
            echo "$arch held draws: the busiest frames with nothing drawn changed the screen" >&2
            status=1
        fi
        "$(qemu_of "$arch")" "build-device-$arch/bench/ff-bench" \
            --library-hashes "$tmp/library-$arch.txt"
        if diff "$tmp/library-desktop.txt" "$tmp/library-$arch.txt" >&2; then
            echo "$arch libraries: $(wc -l < "$tmp/library-$arch.txt") results, Debian's SDL's"
        else
            echo "$arch libraries: other results than Debian's SDL (lines above)" >&2
            status=1
        fi
        samples="the desktop build's bytes"
        for run in 1 2; do
            counted "$arch" "$tmp/mixer-$arch-$run.txt" --mixer "$five" --seconds 2 \
                --record "$tmp/mix-$arch-$run.wav" > /dev/null
            cmp "$tmp/mix-desktop.wav" "$tmp/mix-$arch-$run.wav" >&2 ||
                { samples="OTHER BYTES than the desktop build's"; status=1; }
        done
        if ! paste <(grep '^frame' "$tmp/mixer-$arch-1.txt") \
            <(grep '^frame' "$tmp/mixer-$arch-2.txt") |
            awk -v most="${MIXER_SPREAD:-160}" -v arch="$arch" -v samples="$samples" '
                { n++; d = $3 - $6; d = d < 0 ? -d : d; if (d > spread) spread = d; s += $3 }
                END { if (n < 80 || spread > most) {
                          printf "%s mixer: %d buffers counted, %d instructions apart\n",
                                 arch, n, spread > "/dev/stderr"; exit 1 }
                      printf "%s mixer: the five effects, two recordings, %s; %d buffers," \
                             " counts at most %d instructions apart, %.2f%% of 200 MHz\n",
                             arch, samples, n, spread, s / n * 44100 / 1024 / 2e6 }'; then
            status=1
        fi
    done
    exit "$status"
fi

for arch in "${arches[@]}"; do
    echo "== $arch: ff-bench on the device program's code, instructions of the main thread" \
        "inside each frame's work (fills, blits and allocations not counted)"
    for run in "busiest dirty $frames" "busiest full 300" "busiest none 300" \
        "level1 dirty 300" "level1 full 300" "attract full 300"; do
        set -- $run
        counted "$arch" "$tmp/c.txt" --scenario "$1" --mode "$2" --frames "$3" \
            --no-startup > /dev/null
        printf '  %-8s %-6s %s\n' "$1" "$2" "$(frames_summary "$tmp/c.txt")"
    done
    echo "  what one instruction a cycle leaves out (300 frames; a 16 KiB 4-way data cache of" \
        "32-byte lines modelled):"
    for mode in dirty none; do
        CACHE=1 counted "$arch" "$tmp/k.txt" --scenario busiest --mode "$mode" --frames 300 \
            --no-startup > /dev/null
        awk -v mode="$mode" '$1 == "frame" { n++; f += $3 } $1 == "divisions" { d += $3 }
            $1 == "cache" { a += $3; m += $4 }
            END { printf "    busiest %-5s %7.0f instructions, %6.0f data accesses, %5.0f lines" \
                         " missed, %4.0f divisions a frame\n", mode, f / n, a / n, m / n, d / n }' \
            "$tmp/k.txt"
    done
    echo "  busiest play, dirty rectangles, by function (300 frames):"
    PROFILE=1 counted "$arch" "$tmp/p.txt" --scenario busiest --mode dirty --frames 300 \
        --no-startup > /dev/null
    python3 tools/qemu-count/symbols.py "$(prefix_of "$arch")-nm" \
        "build-device-$arch/bench/ff-bench" "$tmp/p.txt" 300 14 | sed 's/^/  /'
    echo "  the mixer on SDL's audio thread, 10 s of audio, one 1024-sample buffer a frame:"
    for set in fire explosion,countdown highscore,letter,confirm "$five" \
        explosion,fire,hit,land,level all; do
        counted "$arch" "$tmp/m.txt" --mixer "$set" --seconds 10 > /dev/null
        awk -v set="$set" '$1 == "frame" { n++; s += $3 }
            END { per = s / n * 44100 / 1024
                  printf "    %-34s %9.0f a buffer, %10.0f a second, %5.2f%% of 200 MHz\n",
                         set, s / n, per, per / 2e6 }' "$tmp/m.txt"
    done
done

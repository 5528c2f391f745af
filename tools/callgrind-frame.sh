#!/bin/sh
# Instructions per frame of the busiest play (and of level 1), counted by callgrind, what each
# picture costs to blit, and where the instructions go.
#
#   tools/callgrind-frame.sh [BUILD_DIR] [FRAMES]      (defaults: build-bench 300)
#
# ff-bench turns callgrind's collection on only inside each frame's work (the scenario's own
# set-up, its per-frame hook and the warm-up frames are not counted), so a run's total divided
# by its frames is the cost of one frame. The handheld's budget: a 16 ms frame at 200 MHz and
# one instruction per cycle is 3,200,000 instructions. A cross-check counts the whole of
# game_frame (hook included) by callgrind's --toggle-collect, from the difference of two runs.
set -e
cd "$(dirname "$0")/.."
build=${1:-build-bench}
frames=${2:-300}
budget=3200000

if [ ! -x "$build/bench/ff-bench" ]; then
    cmake -S . -B "$build" -DFF_BENCH=ON -DFF_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target ff-bench -j"$(nproc)" >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
out=$(mktemp -d /tmp/callgrind-frame.XXXXXX)
bench="$build/bench/ff-bench"

# run NAME SCENARIO MODE PICTURES: one callgrind run; prints its instructions.
run() {
    valgrind --tool=callgrind --collect-atstart=no --separate-threads=yes \
        --callgrind-out-file="$out/$1.out" \
        "$bench" --scenario "$2" --frames "$frames" --mode "$3" --pictures "$4" --callgrind \
        >"$out/$1.txt" 2>"$out/$1.log"
    # Thread 1 is the game's; SDL's audio thread collects nothing.
    sed -n 's/^totals: //p' "$out/$1.out-01"
}

printf '%d frames counted per run (tools/callgrind-frame.sh %s %s)\n\n' \
    "$frames" "$build" "$frames"
printf '%-56s %14s %12s %10s\n' "run" "instructions" "per frame" "of 16 ms"
for entry in "busiest:dirty:plain:busiest, dirty rectangles, pictures as loaded" \
    "busiest:full:plain:busiest, full repaint, pictures as loaded" \
    "busiest:none:plain:busiest, nothing drawn (logic and bookkeeping)" \
    "busiest:dirty:rle-all:busiest, dirty, every picture RLE" \
    "busiest:dirty:rle-whole:busiest, dirty, RLE but the font strips and the weight" \
    "level1:dirty:plain:level 1, dirty rectangles, pictures as loaded" \
    "level1:full:plain:level 1, full repaint, pictures as loaded"; do
    scenario=${entry%%:*}
    rest=${entry#*:}
    mode=${rest%%:*}
    rest=${rest#*:}
    pics=${rest%%:*}
    title=${rest#*:}
    name=$mode-$pics
    [ "$scenario" = busiest ] || name=$scenario-$name
    total=$(run "$name" "$scenario" "$mode" "$pics")
    echo "$name $total" >>"$out/totals"
    awk -v t="$total" -v f="$frames" -v b="$budget" -v name="$title" \
        'BEGIN { printf "%-56s %14d %12.0f %9.2f%%\n", name, t, t / f, 100 * t / f / b }'
done

total_of() { sed -n "s/^$1 //p" "$out/totals"; }
awk -v d="$(total_of dirty-plain)" -v f="$(total_of full-plain)" \
    -v l="$(total_of level1-dirty-plain)" -v lf="$(total_of level1-full-plain)" \
    'BEGIN { printf "\nfull repaint / dirty rectangles: busiest %.2f, level 1 %.2f (pictures as loaded)\n", f / d, lf / l }'

# Cross-check: all of game_frame, by --toggle-collect, from the difference of two runs.
cross() {
    valgrind --tool=callgrind --toggle-collect='game_frame(loop_state*)' \
        --separate-threads=yes --callgrind-out-file="$out/cross$1.out" \
        "$bench" --scenario busiest --frames "$1" --mode dirty --pictures plain \
        >/dev/null 2>&1
    sed -n 's/^totals: //p' "$out/cross$1.out-01"
}
small=$((frames / 3))
a=$(cross "$small")
b=$(cross "$frames")
awk -v a="$a" -v b="$b" -v n=$((frames - small)) \
    'BEGIN { printf "cross-check, game_frame by --toggle-collect (hook included), (%d - %d) / %d frames: %.0f a frame\n", b, a, n, (b - a) / n }'

# What each picture costs: one callgrind dump per batch of 200 blits.
valgrind --tool=callgrind --collect-atstart=no --separate-threads=yes \
    --callgrind-out-file="$out/pictures.out" "$bench" --picture-costs --callgrind \
    >"$out/pictures.txt" 2>"$out/pictures.log"
printf '\n== instructions per blit onto the 16-bit screen, by picture ==\n'
printf '  %-34s %7s %7s %7s %10s %8s %10s %8s\n' picture size opaque clear plain "per px" rle "per px"
for f in "$out"/pictures.out.*-01; do
    desc=$(sed -n 's/^desc: Trigger: Client Request: picture //p' "$f")
    echo "$desc $(sed -n 's/^totals: //p' "$f")"
done | awk -v table="$out/pictures.txt" '
    BEGIN {
        while ((getline line < table) > 0)
            if (line ~ /^  / && line !~ /^  picture/) rows[n++] = line
    }
    { ir[$1, $2] = $3 }
    END {
        for (p = 0; p < n; p++) {
            name = substr(rows[p], 3, 34)
            split(substr(rows[p], 37), f, " ")
            split(f[1], wh, "x")
            px = wh[1] * wh[2]
            printf "  %s %7s %7s %7s %10.0f %8.1f %10.0f %8.1f\n", name, f[1], f[2], f[3],
                ir["plain", p] / 200, ir["plain", p] / 200 / px,
                ir["rle-all", p] / 200, ir["rle-all", p] / 200 / px
        }
    }'

# Where the instructions go, in the plain dirty-rectangle frame.
for run in dirty-plain dirty-rle-all; do
    f="$out/$run.out-01"
    printf '\n== %s: self cost by library, per frame ==\n' "$run"
    callgrind_annotate --threshold=100 "$f" 2>/dev/null |
        awk -v frames="$frames" '
        /\[.*\]$/ && $1 ~ /^[0-9,]+$/ {
            ir = $1; gsub(",", "", ir)
            obj = $NF; sub(/.*\//, "", obj); sub(/\]$/, "", obj)
            fn = $0; sub(/^ *[0-9,]+ \([^)]*\) +/, "", fn); sub(/ \[[^]]*\]$/, "", fn)
            # The benchmark defines SDL_FillRect and SDL_UpperBlit in front of SDL'"'"'s own; the
            # profiler files both under one name and object, nearly all of it SDL'"'"'s work.
            if (obj ~ /^libSDL/ || (obj == "ff-bench" && fn ~ /^\?\?\?:SDL_/))
                obj = "libSDL"
            else if (obj == "ff-bench") {
                if (fn ~ /:display_|fill_counted|blit_counted|copy_rects|count_blit|hash_screen|frame_|pause_scope|note\(|^\?\?\?:malloc|^\?\?\?:calloc|^\?\?\?:realloc|^\?\?\?:free/)
                    obj = "ff-bench: the benchmark (its display and counters)"
                else
                    obj = "ff-bench: the game'"'"'s own code"
            }
            sum[obj] += ir
        }
        END { for (o in sum) printf "%12.0f  %s\n", sum[o] / frames, o }' | sort -rn
    printf '\n== %s: top functions by self cost (whole run of %d frames) ==\n' "$run" "$frames"
    callgrind_annotate "$f" 2>/dev/null | sed -n '/file:function/,/^$/p' | sed 1,2d | head -25
    printf '\n== %s: top functions by inclusive cost ==\n' "$run"
    callgrind_annotate --inclusive=yes "$f" 2>/dev/null | sed -n '/file:function/,/^$/p' |
        sed 1,2d | grep -v -E 'libc-start|below main|ld-linux|\?\?\?:main |run_game|run_scenario' |
        head -25
done
printf '\nCallgrind files: %s\n' "$out"

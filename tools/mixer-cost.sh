#!/bin/sh
# The mixer's cost: callgrind counts the instructions of SDL's audio thread while SDL_mixer
# mixes a set of the game's effects, all sounding at once all the time (none named: all ten),
# into 10 seconds of audio, and prints them per second of audio and as a share of a 200 MHz
# core (one instruction a cycle).
#   tools/mixer-cost.sh BUILD_FOLDER [EFFECT...]
set -e
build=${1:?usage: tools/mixer-cost.sh BUILD_FOLDER [EFFECT...]}
shift
seconds=10
build=$(cd "$build" && pwd)
cd "$(dirname "$0")/.."
tmp=$(mktemp -d /tmp/fulcrum-mixer-XXXXXX)
trap 'rm -rf "$tmp"' EXIT INT TERM
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/out.raw" SDL_DISKAUDIODELAY=0 \
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$tmp/cg.%p" \
    "$build/tests/mixer_load" "$seconds" "$@" >/dev/null 2>&1
audio=$(stat -c %s "$tmp/out.raw")
# The audio thread is the second of the program's threads.
thread=$(ls "$tmp"/cg.*-02)
total=$(sed -n 's/^summary: //p' "$thread")
awk -v t="$total" -v b="$audio" -v set="effects: ${*:-all}" 'BEGIN {
    s = b / 4 / 44100
    printf "%s\naudio mixed: %.2f s; audio thread: %d instructions\n", set, s, t
    printf "per second of audio: %.0f instructions, %.2f%% of a 200 MHz core\n", t / s, t / s / 2e6
}'

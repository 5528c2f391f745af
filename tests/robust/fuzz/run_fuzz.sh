#!/bin/sh
# Builds the high-score reader's fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for a fixed number of inputs from the seed corpus.
# Fails when an input crashes it or breaks one of its checks; the input is then kept in the
# output folder as crash-* (add it to corpus/ once the fault is fixed).
#
#   tests/robust/fuzz/run_fuzz.sh [OUTPUT_FOLDER] [RUNS]
#
# OUTPUT_FOLDER defaults to build-fuzz/ in the repository, RUNS to 200000.
# Exit status 77: clang or its fuzzer runtime is missing here.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
out=${1:-$repo/build-fuzz}
runs=${2:-200000}
cxx=${FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "SKIP: $cxx is not installed"
    exit 77
fi
mkdir -p "$out/found"
probe="$out/probe.cpp"
printf '%s\n' '#include <stdint.h>' '#include <stddef.h>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }' >"$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$out/probe" 2>"$out/probe.log"; then
    echo "SKIP: $cxx cannot link libFuzzer here (Debian: libclang-rt-14-dev); see $out/probe.log"
    exit 77
fi

sdl_flags=$(pkg-config --cflags sdl)
# shellcheck disable=SC2086
"$cxx" -std=c++17 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=all -fno-omit-frame-pointer $sdl_flags -I"$repo/src" \
    "$repo/src/highscores.cpp" "$here/highscores_fuzz.cpp" -o "$out/highscores_fuzz"

# New inputs go to found/, the committed seeds are only read.
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$out/highscores_fuzz" -runs="$runs" -seed=1 -max_len=512 -timeout=10 -error_exitcode=1 \
    -timeout_exitcode=1 -print_final_stats=1 \
    -dict="$here/highscores.dict" -artifact_prefix="$out/" "$out/found" "$here/corpus"

#!/bin/sh
# Runs the whole program headless from a script of events, in a HOME of its own, and checks
# what it leaves behind: its exit status, its trace of checks and the high-score file.
#   whole_run.sh SCRIPT EXPECTED_HIGH_SCORE_FILE [EMULATOR...] DRIVER
script=$1
expected=$2
shift 2
home=$(mktemp -d /tmp/fulcrum-whole-run-XXXXXX) || exit 1
trap 'rm -rf "$home"' EXIT

HOME=$home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" "$script" "$home/trace"
status=$?
cat "$home/trace"
failed=0
if [ "$status" -ne 0 ]; then
    echo "exit status $status, not 0"
    failed=1
fi
if ! grep -q '^summary: [0-9]* checks, 0 failed$' "$home/trace"; then
    echo "some checks failed or the trace is incomplete"
    failed=1
fi
if ! cmp "$expected" "$home/.fulcrumfrenzyrc"; then
    echo "the high-score file is not the expected ten lines:"
    cat "$home/.fulcrumfrenzyrc"
    failed=1
fi
exit $failed

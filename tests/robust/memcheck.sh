#!/bin/sh
# Runs a program under valgrind's memcheck: any error or leak fails it, SDL's own reports are
# suppressed by name. Exit status 77 (skipped) where valgrind is not installed.
#
#   memcheck.sh SUPPRESSIONS PROGRAM [ARGUMENTS...]
supp=$1
shift
if ! command -v valgrind >/dev/null 2>&1; then
    echo "SKIP: valgrind is not installed"
    exit 77
fi
exec valgrind --quiet --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes --num-callers=40 \
    --suppressions="$supp" "$@"

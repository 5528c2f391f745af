#!/bin/sh
# Prints the project's version, from its one home: project(... VERSION ...) in CMakeLists.txt.
# For the scripts that build without CMake (tools/release.sh, tests/release/run.sh).
v=$(sed -n 's/^project(FulcrumFrenzy VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[ -n "$v" ] || { echo "version.sh: no project(FulcrumFrenzy VERSION ...) in CMakeLists.txt" >&2; exit 1; }
echo "$v"

#!/bin/sh
# The phone's menu starts this; the game loads data/ from its working directory. The
# phone's own launchers set HOME; where none did, the hall of fame goes into this folder.
cd "$(dirname "$0")" || exit 1
[ -n "${HOME:-}" ] || HOME=$(pwd)
export HOME
exec ./fulcrumfrenzy-ezx --record-scores --hide-cursor --sound

#!/bin/sh
# The phone's menu starts this; the game loads data/images/ from its working directory.
cd "$(dirname "$0")" || exit 1
exec ./fulcrumfrenzy-ezx --record-scores --hide-cursor

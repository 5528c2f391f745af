# shellcheck shell=sh
# card.sh: sourced by the MiyooCFW package scripts after device-package.sh. Fills $card, the
# tree of the card's main partition, which MiyooCFW mounts at /mnt (also its HOME): the game's
# folder in games/ and its link in the menu's games section.
card="$stage/mnt"
link=gmenu2x/sections/games/fulcrumfrenzy.lnk
put_game "$card/games/fulcrumfrenzy" fulcrumfrenzy-handheld
put_icons "$card/games/fulcrumfrenzy" 32x32:fulcrumfrenzy.png
cp "$here/fulcrumfrenzy.man.txt" "$card/games/fulcrumfrenzy/"
mkdir -p "$card/${link%/*}"
cp "$here/fulcrumfrenzy.lnk" "$card/$link"

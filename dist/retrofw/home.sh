# shellcheck shell=sh
# home.sh: sourced by the RetroFW package scripts after device-package.sh. Fills $home, the
# tree the card holds under /home/retrofw: the game's folder in games/ and its link in the
# menu's games section. With --buttons every face button fires, so the OpenDingux manual, which
# names them all, serves here too.
home="$stage/home/retrofw"
link=apps/gmenu2x/sections/games/fulcrumfrenzy.lnk
put_game "$home/games/fulcrumfrenzy" fulcrumfrenzy.dge
put_icons "$home/games/fulcrumfrenzy" 32x32:fulcrumfrenzy.png
cp "$here/../opendingux/fulcrumfrenzy.man.txt" "$home/games/fulcrumfrenzy/"
mkdir -p "$home/${link%/*}"
cp "$here/fulcrumfrenzy.lnk" "$home/$link"

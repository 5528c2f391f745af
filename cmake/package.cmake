# The Debian package, made by `cpack -G DEB` from what the install puts in place.
# dist/debian/build-deb.sh configures a build for it (the games layout, Debian's build flags)
# and runs cpack and the checks.
set(FF_PACKAGE_MAINTAINER "The Fulcrum Frenzy team <team@fulcrumfrenzy.github.io>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME fulcrumfrenzy)
set(CPACK_PACKAGE_VENDOR "The Fulcrum Frenzy team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${FF_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL https://fulcrumfrenzy.github.io/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seesaw balancing arcade game with a cannon")
set(CPACK_PACKAGE_DESCRIPTION
    "A seesaw rests on a box of TNT. Your cannon rolls along it; iron weights drop
from the top of the screen and land on the board. Shoot them down and move the
cannon to keep the board level: when either end sinks onto a detonator, the
charge goes off. The level rises up to 20, and high scores go into a hall of
fame.
.
A small single-player game made for 320x240 handheld devices, played here in a
window scaled up in whole pixels or full screen, with the keyboard, the mouse
or a gamepad.")
# Stripped as debhelper strips, and without the licence file, whose text the copyright file holds.
set(CPACK_FF_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-staging.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

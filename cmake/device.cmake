# The self-contained device build made by tools/device/build.sh: every library is linked
# statically from FF_DEVICE_PREFIX (the device's SDL, SDL_mixer and PNG-only SDL_image, whose
# .pc files list what a static link needs) and the target's sysroot.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
add_link_options(-static)
set(ENV{PKG_CONFIG_LIBDIR} "${FF_DEVICE_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# The prefix lies outside the sysroot: without this its libraries would be looked up inside it.
list(APPEND CMAKE_FIND_ROOT_PATH "${FF_DEVICE_PREFIX}")

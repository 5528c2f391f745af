# CMake toolchain file: ARMv5 phone (armv5te, soft-float, EABI5, little-endian).
#
#   cmake -S . -B build-armel \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabi.cmake \
#         -DFF_SYSROOT=/path/to/armel-sysroot
#
# By default it uses Debian's cross compiler (package g++-arm-linux-gnueabi,
# see tools/cross/install-host-tools.sh) and a sysroot made of Debian armel
# packages by tools/from-debian/make-sysroot.sh. FF_SYSROOT may also come from the
# environment variable of the same name.
#
# Note on Debian's cross compiler: it searches its own /usr/arm-linux-gnueabi
# (libc6-dev-*-cross, glibc 2.36) for C headers, crt*.o, libc and libm before
# the sysroot, so with it only the other libraries (SDL, GoogleTest...) come
# from the sysroot. Both are glibc 2.36 of bookworm; the sysroot's libc is the
# one that runs under qemu. A device toolchain uses its own sysroot for all.
#
# To use the phone SDK toolchain instead, change
# only the prefix/sysroot variables, for example:
#
#   -DFF_CROSS_PREFIX=/opt/phone-sdk/bin/arm-linux-gnueabi-
#   -DFF_SYSROOT=/opt/phone-sdk/arm-linux-gnueabi/sysroot
#   -DFF_LIBRARY_ARCHITECTURE=        (empty: no Debian multiarch lib/<triplet>)
#   -DFF_TARGET_FLAGS="-march=armv5te -mtune=xscale -mfloat-abi=soft"   (optional extra flags)
#
# Tests run through CMAKE_CROSSCOMPILING_EMULATOR, by default
# `qemu-arm -cpu arm926 -L <sysroot>` (FF_EMULATOR replaces the whole command,
# FF_QEMU_CPU only the CPU; arm926 is an ARMv5TEJ core: any ARMv6+ instruction traps).

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

# --- variables a device toolchain overrides ----------------------------------
set(_ff_default_prefix "arm-linux-gnueabi-")
set(_ff_default_multiarch "arm-linux-gnueabi")
set(_ff_default_qemu "qemu-arm")
set(_ff_default_cpu "arm926")
set(_ff_arch "armel")

include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)

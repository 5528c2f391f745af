# CMake toolchain file: little-endian MIPS handheld (mips32r2, hard-float, o32).
#
#   cmake -S . -B build-mipsel \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mipsel-linux-gnu.cmake \
#         -DFF_SYSROOT=/path/to/mipsel-sysroot
#
# By default it uses Debian's cross compiler (package g++-mipsel-linux-gnu,
# see tools/cross/install-host-tools.sh) and a sysroot made of Debian mipsel
# packages by tools/from-debian/make-sysroot.sh. FF_SYSROOT may also come from the
# environment variable of the same name.
#
# Note on Debian's cross compiler: it searches its own /usr/mipsel-linux-gnu
# (libc6-dev-*-cross, glibc 2.36) for C headers, crt*.o, libc and libm before
# the sysroot, so with it only the other libraries (SDL, GoogleTest...) come
# from the sysroot. Both are glibc 2.36 of bookworm; the sysroot's libc is the
# one that runs under qemu. A device toolchain uses its own sysroot for all.
#
# To use the handheld's own (e.g. uClibc/buildroot) toolchain instead, change
# only the prefix/sysroot variables, for example:
#
#   -DFF_CROSS_PREFIX=/opt/handheld-toolchain/usr/bin/mipsel-linux-uclibc-
#   -DFF_SYSROOT=/opt/handheld-toolchain/usr/mipsel-linux-uclibc/sysroot
#   -DFF_LIBRARY_ARCHITECTURE=        (empty: no Debian multiarch lib/<triplet>)
#   -DFF_TARGET_FLAGS="-march=mips32r2 -mhard-float"   (optional extra flags)
#
# Tests run through CMAKE_CROSSCOMPILING_EMULATOR, by default
# `qemu-mipsel -cpu 24Kf -L <sysroot>` (FF_EMULATOR replaces the whole command,
# FF_QEMU_CPU only the CPU; 24Kf is a mips32r2 core with an FPU).

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)

# --- variables a device toolchain overrides ----------------------------------
set(_ff_default_prefix "mipsel-linux-gnu-")
set(_ff_default_multiarch "mipsel-linux-gnu")
set(_ff_default_qemu "qemu-mipsel")
set(_ff_default_cpu "24Kf")
set(_ff_arch "mipsel")

include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)

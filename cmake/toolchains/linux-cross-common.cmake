# The part both cross toolchain files share; each sets the _ff_default_* names and _ff_arch
# first and then includes this file.
# The toolchain file is read again for every try_compile project, where only
# the environment survives: mirror each cache value into ENV.
foreach(_ff_var FF_SYSROOT FF_CROSS_PREFIX FF_LIBRARY_ARCHITECTURE FF_TARGET_FLAGS FF_EMULATOR FF_QEMU_CPU)
  if(DEFINED ${_ff_var})
    set(ENV{${_ff_var}} "${${_ff_var}}")
  elseif(DEFINED ENV{${_ff_var}})
    set(${_ff_var} "$ENV{${_ff_var}}")
  endif()
endforeach()
if(NOT DEFINED FF_CROSS_PREFIX)
  set(FF_CROSS_PREFIX "${_ff_default_prefix}")
endif()
if(NOT DEFINED FF_LIBRARY_ARCHITECTURE)
  set(FF_LIBRARY_ARCHITECTURE "${_ff_default_multiarch}")
endif()
if(NOT DEFINED FF_QEMU_CPU)
  set(FF_QEMU_CPU "${_ff_default_cpu}")
endif()
if(NOT FF_SYSROOT)
  message(FATAL_ERROR "Set FF_SYSROOT (-DFF_SYSROOT=... or environment) to the target "
                      "sysroot, e.g. one made by tools/from-debian/make-sysroot.sh ${_ff_arch} DIR")
endif()
get_filename_component(FF_SYSROOT "${FF_SYSROOT}" ABSOLUTE)
if(NOT EXISTS "${FF_SYSROOT}/usr/include")
  message(FATAL_ERROR "FF_SYSROOT=${FF_SYSROOT} has no usr/include: not a sysroot")
endif()
set(FF_SYSROOT "${FF_SYSROOT}" CACHE PATH "Target sysroot" FORCE)
set(FF_CROSS_PREFIX "${FF_CROSS_PREFIX}" CACHE STRING "Cross compiler prefix (path and/or triplet-)")
set(FF_LIBRARY_ARCHITECTURE "${FF_LIBRARY_ARCHITECTURE}" CACHE STRING "Multiarch folder name in the sysroot, empty if none")
set(FF_TARGET_FLAGS "${FF_TARGET_FLAGS}" CACHE STRING "Extra compiler flags for the target")
set(FF_QEMU_CPU "${FF_QEMU_CPU}" CACHE STRING "CPU model given to qemu")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
     FF_SYSROOT FF_CROSS_PREFIX FF_LIBRARY_ARCHITECTURE FF_TARGET_FLAGS FF_EMULATOR FF_QEMU_CPU)

# --- compilers and sysroot -----------------------------------------------------
set(CMAKE_C_COMPILER   "${FF_CROSS_PREFIX}gcc")
set(CMAKE_CXX_COMPILER "${FF_CROSS_PREFIX}g++")
set(CMAKE_SYSROOT "${FF_SYSROOT}")
if(FF_LIBRARY_ARCHITECTURE)
  set(CMAKE_LIBRARY_ARCHITECTURE "${FF_LIBRARY_ARCHITECTURE}")
endif()
if(FF_TARGET_FLAGS)
  set(CMAKE_C_FLAGS_INIT   "${FF_TARGET_FLAGS}")
  set(CMAKE_CXX_FLAGS_INIT "${FF_TARGET_FLAGS}")
endif()

# Headers, libraries and CMake packages from the sysroot only; programs
# (pkg-config, code generators) from the host.
set(CMAKE_FIND_ROOT_PATH "${FF_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# --- pkg-config: only the sysroot's .pc files, paths prefixed with it --------
set(_ff_pc "")
if(FF_LIBRARY_ARCHITECTURE)
  list(APPEND _ff_pc "${FF_SYSROOT}/usr/lib/${FF_LIBRARY_ARCHITECTURE}/pkgconfig")
endif()
list(APPEND _ff_pc "${FF_SYSROOT}/usr/lib/pkgconfig" "${FF_SYSROOT}/usr/share/pkgconfig")
string(REPLACE ";" ":" _ff_pc "${_ff_pc}")
set(ENV{PKG_CONFIG_LIBDIR} "${_ff_pc}")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${FF_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# --- emulator for ctest / gtest_discover_tests ---------------------------------
if(FF_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${FF_EMULATOR}")
else()
  find_program(FF_QEMU "${_ff_default_qemu}")
  if(FF_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${FF_QEMU};-cpu;${FF_QEMU_CPU};-L;${FF_SYSROOT}")
  else()
    message(WARNING "${_ff_default_qemu} not found (apt-get install qemu-user): tests cannot run")
  endif()
endif()

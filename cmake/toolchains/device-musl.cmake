# CMake toolchain file of the static device programs (tools/device/build.sh): Debian's cross gcc
# over the musl of tools/from-debian/musl.sh, whose specs file brings its headers, start files
# and libc. The game needs only C headers: C++ without exceptions, RTTI or its library, linked
# with the C driver.
#
#   FF_DEVICE_TRIPLET  the cross compiler, mipsel-linux-gnu or arm-linux-gnueabi
#   FF_DEVICE_FLAGS    the processor and specs options (musl.sh --flags)
#   FF_DEVICE_PREFIX   the static libraries built over it
set(CMAKE_SYSTEM_NAME Linux)
# try_compile projects read this file again with only the environment.
foreach(_ff_var FF_DEVICE_TRIPLET FF_DEVICE_FLAGS FF_DEVICE_PREFIX)
  if(DEFINED ${_ff_var})
    set(ENV{${_ff_var}} "${${_ff_var}}")
  else()
    set(${_ff_var} "$ENV{${_ff_var}}")
  endif()
endforeach()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FF_DEVICE_TRIPLET FF_DEVICE_FLAGS FF_DEVICE_PREFIX)
if(FF_DEVICE_TRIPLET STREQUAL "mipsel-linux-gnu")
  set(CMAKE_SYSTEM_PROCESSOR mipsel)
else()
  set(CMAKE_SYSTEM_PROCESSOR arm)
endif()

set(CMAKE_C_COMPILER ${FF_DEVICE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${FF_DEVICE_TRIPLET}-g++)
set(CMAKE_C_FLAGS_INIT "${FF_DEVICE_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${FF_DEVICE_FLAGS} -nostdinc++ -fno-exceptions -fno-rtti")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -no-pie")
set(_ff_link "${FF_DEVICE_TRIPLET}-gcc <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_LINK_EXECUTABLE "${_ff_link} -o <TARGET> <LINK_LIBRARIES>")

set(CMAKE_FIND_ROOT_PATH "${FF_DEVICE_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The self-contained device build made by tools/device/build.sh with its toolchain file
# (cmake/toolchains/device-musl.cmake): every library is linked statically from
# FF_DEVICE_PREFIX (the device's SDL, SDL_mixer and PNG-only SDL_image, whose .pc files list
# what a static link needs).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ENV{PKG_CONFIG_LIBDIR} "${FF_DEVICE_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The device packages, made from the programs once every target exists.
if(CMAKE_VERSION VERSION_LESS 3.19)
  message(FATAL_ERROR "The device build needs CMake 3.19 or newer")
endif()
cmake_language(DEFER CALL ff_device_packages)
enable_testing()

# ff_device_package(TARGET OUTPUT KIND SCRIPT PROGRAM [ARGS...] [FILES...]): dist/SCRIPT packs
# PROGRAM into OUTPUT in the build folder, with the script's further ARGS, again when one of the
# device family's FILES (under dist/) changes; the test takes it as a KIND package, and a second
# test packs it twice more to see the same bytes. Each package strips its own copy of the
# program, so that building them side by side shares no file.
function(ff_device_package target output kind script program)
  cmake_parse_arguments(PARSE_ARGV 5 pkg "" "" "ARGS;FILES")
  set(src ${PROJECT_SOURCE_DIR})
  set(files ${pkg_FILES})
  list(TRANSFORM files PREPEND ${src}/dist/)
  file(GLOB pictures ${src}/data/images/*.png ${src}/data/sounds/*.wav)
  set(pack ${CMAKE_COMMAND} -E env STRIP=${CMAKE_STRIP})
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${output}
    COMMAND ${pack} sh ${src}/dist/${script} ${PROJECT_BINARY_DIR}/${output}
            $<TARGET_FILE:${program}> ${pkg_ARGS}
    DEPENDS ${program} ${src}/dist/${script} ${src}/dist/device-package.sh ${files} ${pictures}
            ${src}/tools/device/make_device_icons.py ${src}/tools/make_images.py
    COMMENT "Packing ${output}" VERBATIM)
  add_custom_target(${target} DEPENDS ${PROJECT_BINARY_DIR}/${output})
  add_dependencies(device-packages ${target})
  # Run after device-packages: the test takes the package as it is.
  add_test(NAME package.${target}
           COMMAND python3 ${src}/tests/device/package_test.py
                   ${kind} ${PROJECT_BINARY_DIR}/${output} ${pkg_ARGS})
  add_test(NAME package.${target}.reproducible
           COMMAND ${pack} python3 ${src}/tests/device/reproducible_test.py
                   ${src}/dist/${script} $<TARGET_FILE:${program}> ${pkg_ARGS})
endfunction()

function(ff_device_packages)
  add_custom_target(device-packages)
  # The same game as the desktop's: the C library's rand() and the replay on the program's code.
  include(${PROJECT_SOURCE_DIR}/tests/device/rand/rand.cmake)
  include(${PROJECT_SOURCE_DIR}/tests/play/replay_device.cmake)
  # What the static link took in: musl and none of glibc, the device's SDL drivers only, no
  # codec libraries.
  set(programs)
  foreach(program fulcrumfrenzy-handheld fulcrumfrenzy-ezx)
    if(TARGET ${program})
      list(APPEND programs $<TARGET_FILE:${program}>)
    endif()
  endforeach()
  add_test(NAME device.static_drivers
           COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/device/static_build_test.py ${CMAKE_NM}
                   ${programs})
  # The C library check fails a program over the cross compiler's own glibc.
  separate_arguments(musl_flags UNIX_COMMAND "${FF_DEVICE_FLAGS}")
  add_test(NAME device.libc_check_catches_glibc
           COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/device/static_build_test.py --libc-proof
                   ${CMAKE_NM} ${FF_DEVICE_TRIPLET}-gcc ${musl_flags})
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "mipsel")
    # The package tests check their programs' instructions; this shows that check catches a
    # release-2 object.
    add_test(NAME device.isa_check_catches_release2
             COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/device/mips_isa.py --proof
                     ${FF_DEVICE_TRIPLET}-gcc)
    ff_device_package(opk fulcrumfrenzy.opk opk opendingux/package-opk.sh fulcrumfrenzy-handheld
                      FILES opendingux/fulcrumfrenzy.desktop opendingux/fulcrumfrenzy.man.txt)
    set(retrofw retrofw/home.sh retrofw/fulcrumfrenzy.lnk opendingux/fulcrumfrenzy.man.txt)
    ff_device_package(dingux-zip fulcrumfrenzy-retrofw.zip zip retrofw/package-zip.sh
                      fulcrumfrenzy-handheld FILES ${retrofw})
    ff_device_package(ipk fulcrumfrenzy.ipk ipk retrofw/package-ipk.sh fulcrumfrenzy-handheld
                      ARGS ${PROJECT_VERSION} FILES ${retrofw} retrofw/control)
  elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
    # ARMv5TE code only, as the ARM926EJ-S runs, in the programs as linked (the check needs
    # their symbols; the packages strip a copy); and the check catches ARMv6, Thumb-2 and VFP.
    add_test(NAME device.arm_isa
             COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/device/arm_isa.py ${programs})
    add_test(NAME device.isa_check_catches_armv6_and_vfp
             COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/device/arm_isa.py --proof
                     ${FF_DEVICE_TRIPLET}-gcc)
    ff_device_package(mpkg fulcrumfrenzy.mpkg mpkg ezx/package-mpkg.sh fulcrumfrenzy-ezx
                      FILES ezx/fulcrumfrenzy.desktop ezx/run.sh)
    set(miyoo miyoo/card.sh miyoo/fulcrumfrenzy.lnk miyoo/fulcrumfrenzy.man.txt)
    ff_device_package(miyoo-zip fulcrumfrenzy-miyoo.zip miyoo-zip miyoo/package-zip.sh
                      fulcrumfrenzy-handheld FILES ${miyoo})
    ff_device_package(miyoo-ipk fulcrumfrenzy-miyoo.ipk miyoo-ipk miyoo/package-ipk.sh
                      fulcrumfrenzy-handheld ARGS ${PROJECT_VERSION} FILES ${miyoo} miyoo/control)
  endif()
endfunction()

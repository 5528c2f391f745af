# The self-contained device build made by tools/device/build.sh: every library is linked
# statically from FF_DEVICE_PREFIX (the device's SDL, SDL_mixer and PNG-only SDL_image, whose
# .pc files list what a static link needs) and the target's sysroot.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
add_link_options(-static)
set(ENV{PKG_CONFIG_LIBDIR} "${FF_DEVICE_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# The prefix lies outside the sysroot: without this its libraries would be looked up inside it.
list(APPEND CMAKE_FIND_ROOT_PATH "${FF_DEVICE_PREFIX}")

# The device packages, made from the programs once every target exists. Each package strips its
# own copy of the program, so that building them side by side shares no file.
cmake_language(DEFER CALL ff_device_packages)
function(ff_device_packages)
  set(src ${PROJECT_SOURCE_DIR})
  file(GLOB pictures ${src}/data/images/*.png)
  set(common ${pictures} ${src}/tools/device/make_device_icons.py)
  set(run ${CMAKE_COMMAND} -E env STRIP=${CMAKE_STRIP} sh)
  set(packages "")
  # processor|target|output|script|program|the device family's files
  foreach(entry
      "mipsel|opk|fulcrumfrenzy.opk|opendingux/package-opk.sh|fulcrumfrenzy-handheld|opendingux/default.gcw0.desktop|opendingux/controls.txt"
      "mipsel|dingux-zip|fulcrumfrenzy-retrofw.zip|retrofw/package-zip.sh|fulcrumfrenzy-handheld|retrofw/fulcrumfrenzy.lnk|opendingux/controls.txt"
      "arm|mpkg|fulcrumfrenzy.mpkg|ezx/package-mpkg.sh|fulcrumfrenzy-ezx|ezx/fulcrumfrenzy.desktop|ezx/run.sh")
    string(REPLACE "|" ";" entry "${entry}")
    list(POP_FRONT entry processor target output script program)
    list(TRANSFORM entry PREPEND ${src}/dist/)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL processor AND TARGET ${program})
      add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${output}
        COMMAND ${run} ${src}/dist/${script} ${PROJECT_BINARY_DIR}/${output} $<TARGET_FILE:${program}>
        DEPENDS ${program} ${src}/dist/${script} ${entry} ${common}
        COMMENT "Packing ${output}" VERBATIM)
      add_custom_target(${target} DEPENDS ${PROJECT_BINARY_DIR}/${output})
      list(APPEND packages ${target})
    endif()
  endforeach()
  add_custom_target(device-packages)
  add_dependencies(device-packages ${packages})
endfunction()

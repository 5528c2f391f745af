# Install: the launcher is the only command on the PATH; the programs live in a private folder
# and their pictures in a data folder, both found by the launcher relative to itself, so
# DESTDIR and a moved prefix both work. Beside them: the desktop entry, the AppStream metadata,
# the icons, the manual page and the documents.
include(GNUInstallDirs)

option(FF_INSTALL_EZX "Install the phone build as well (launcher fulcrumfrenzy-ezx)" OFF)
option(FF_INSTALL_GAMES_LAYOUT
       "Install as a distribution's game: the launcher in games/, the pictures in share/games/" OFF)

# The one reverse-DNS name of the desktop entry, the metadata, the icons and the window class.
set(FF_APP_ID io.github.fulcrumfrenzy.fulcrumfrenzy)

set(FF_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/fulcrumfrenzy)
if(FF_INSTALL_GAMES_LAYOUT)
  set(FF_LAUNCHER_DIR games)
  set(FF_DATA_DIR ${CMAKE_INSTALL_DATAROOTDIR}/games/fulcrumfrenzy)
else()
  set(FF_LAUNCHER_DIR ${CMAKE_INSTALL_BINDIR})
  set(FF_DATA_DIR ${CMAKE_INSTALL_DATADIR}/fulcrumfrenzy)
endif()
set(FF_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/fulcrumfrenzy)
file(RELATIVE_PATH FF_DATA_FROM_LAUNCHER /${FF_LAUNCHER_DIR} /${FF_DATA_DIR})
file(RELATIVE_PATH FF_PROGRAM_FROM_LAUNCHER /${FF_LAUNCHER_DIR} /${FF_PROGRAM_DIR})

# The program loads data/images/, data/sounds/ and its window icon data/icons/ from its working
# directory.
install(DIRECTORY data/images DESTINATION ${FF_DATA_DIR}/data FILES_MATCHING PATTERN "*.png")
install(DIRECTORY data/sounds DESTINATION ${FF_DATA_DIR}/data FILES_MATCHING PATTERN "*.wav")
install(FILES data/icons/fulcrumfrenzy-48.png DESTINATION ${FF_DATA_DIR}/data/icons)

function(ff_install_program target launcher wmclass)
  install(TARGETS ${target} RUNTIME DESTINATION ${FF_PROGRAM_DIR})
  set(FF_PROGRAM ${target})
  set(FF_WMCLASS ${wmclass})
  configure_file(${PROJECT_SOURCE_DIR}/dist/fulcrumfrenzy.in
                 ${PROJECT_BINARY_DIR}/dist/${launcher} @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/dist/${launcher} DESTINATION ${FF_LAUNCHER_DIR})
endfunction()

# Man pages and the changelog are installed compressed, as distributions keep them.
find_program(FF_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/dist)
function(ff_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${FF_GZIP} -9 -n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
ff_gzip(${PROJECT_SOURCE_DIR}/dist/fulcrumfrenzy.6 ${PROJECT_BINARY_DIR}/dist/fulcrumfrenzy.6.gz)
ff_gzip(${PROJECT_SOURCE_DIR}/dist/debian/changelog ${PROJECT_BINARY_DIR}/dist/changelog.gz)
add_custom_target(ff_compressed_docs ALL
                  DEPENDS ${PROJECT_BINARY_DIR}/dist/fulcrumfrenzy.6.gz
                          ${PROJECT_BINARY_DIR}/dist/changelog.gz)

if(FF_BUILD_HANDHELD)
  ff_install_program(fulcrumfrenzy-handheld fulcrumfrenzy ${FF_APP_ID})
  install(FILES dist/${FF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES dist/${FF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 32 48 64 96 128 256)
    install(FILES data/icons/fulcrumfrenzy-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${FF_APP_ID}.png)
  endforeach()
endif()
if(FF_BUILD_EZX AND FF_INSTALL_EZX)
  ff_install_program(fulcrumfrenzy-ezx fulcrumfrenzy-ezx fulcrumfrenzy-ezx)
endif()

# The manual page covers both builds.
install(FILES ${PROJECT_BINARY_DIR}/dist/fulcrumfrenzy.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md LICENSE dist/debian/copyright ${PROJECT_BINARY_DIR}/dist/changelog.gz
        DESTINATION ${FF_DOC_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

# Install: the program, its pictures, a launcher that starts it in its data folder, a desktop
# entry and an icon. The launcher finds everything relative to itself, so DESTDIR and a moved
# prefix both work.
include(GNUInstallDirs)

option(FF_INSTALL_EZX "Install the phone build as well (launcher fulcrumfrenzy-ezx)" OFF)

set(FF_DATA_DIR ${CMAKE_INSTALL_DATADIR}/fulcrumfrenzy)
file(RELATIVE_PATH FF_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${FF_DATA_DIR})

install(DIRECTORY data/images DESTINATION ${FF_DATA_DIR}/data FILES_MATCHING PATTERN "*.png")

function(ff_install_program target launcher)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(FF_PROGRAM ${target})
  configure_file(${PROJECT_SOURCE_DIR}/dist/fulcrumfrenzy.in
                 ${PROJECT_BINARY_DIR}/dist/${launcher} @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/dist/${launcher} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

if(FF_BUILD_HANDHELD)
  ff_install_program(fulcrumfrenzy-handheld fulcrumfrenzy)
  install(FILES dist/fulcrumfrenzy.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 48 96)
    install(FILES data/icons/fulcrumfrenzy-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME fulcrumfrenzy.png)
  endforeach()
endif()
if(FF_BUILD_EZX AND FF_INSTALL_EZX)
  ff_install_program(fulcrumfrenzy-ezx fulcrumfrenzy-ezx)
endif()

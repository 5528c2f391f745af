if(FF_BUILD_HANDHELD AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME install.launcher_runs_from_destdir
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(install.launcher_runs_from_destdir PROPERTIES TIMEOUT 60)
  set(ff_programs_with_help $<TARGET_FILE:fulcrumfrenzy-handheld>)
  if(FF_BUILD_EZX)
    list(APPEND ff_programs_with_help $<TARGET_FILE:fulcrumfrenzy-ezx>)
  endif()
  add_test(NAME install.manual_page_lists_the_options
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/manpage_options_test.py
                   ${PROJECT_SOURCE_DIR}/dist/fulcrumfrenzy.6 ${ff_programs_with_help})
endif()
add_test(NAME pictures.icons_match_pictures
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/make_icon.py --check --root ${PROJECT_SOURCE_DIR})
add_test(NAME install.metainfo_shows_readme_screenshots
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/screenshots_test.py ${PROJECT_SOURCE_DIR})
find_program(FF_DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(FF_DPKG_PARSECHANGELOG)
  add_test(NAME install.versions_agree
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/versions_test.py ${PROJECT_SOURCE_DIR}
                   ${PROJECT_VERSION})
endif()
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME install.plain_configure_without_googletest
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/plain_configure_test.sh ${PROJECT_SOURCE_DIR})
endif()

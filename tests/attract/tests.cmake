# The attract cycle and the whole program end to end.
set(ATTRACT_DIR ${CMAKE_CURRENT_SOURCE_DIR}/attract)

add_library(attract_support STATIC ${ATTRACT_DIR}/attract_support.cpp)
target_link_libraries(attract_support PUBLIC harness pictures GTest::gtest)

ff_add_test(attract_cycle PROFILES handheld ezx SOURCES ${ATTRACT_DIR}/cycle_test.cpp
            LIBS attract_support)
ff_add_test(attract_pages PROFILES handheld SOURCES ${ATTRACT_DIR}/pages_test.cpp
            LIBS attract_support)
# Initials after a high score; each build with its own keys.
ff_add_test(attract_initials PROFILES handheld ezx SOURCES ${ATTRACT_DIR}/initials_test.cpp
            LIBS attract_support)

# The buttons of each device family and launcher (--buttons), and the lines that name them.
ff_add_test(attract_buttons PROFILES handheld ezx SOURCES ${ATTRACT_DIR}/buttons_test.cpp
            LIBS attract_support)

# The whole program as a process, on the harness's clock and a script of events.
foreach(profile handheld ezx)
  set(target attract_whole_run_${profile})
  add_executable(${target} ${ATTRACT_DIR}/whole_run.cpp)
  target_link_libraries(${target} PRIVATE profile_${profile} harness fulcrum sound)
  if(profile STREQUAL "ezx")
    target_link_libraries(${target} PRIVATE ezx_app)
    target_compile_definitions(${target} PRIVATE FF_PROFILE_EZX=1)
  else()
    target_compile_definitions(${target} PRIVATE FF_PROFILE_EZX=0)
  endif()
  # The script starts the driver itself, so a cross build's emulator is handed to it.
  add_test(NAME ${profile}.WholeProgram.HeadlessScriptedRun
    COMMAND sh ${ATTRACT_DIR}/whole_run.sh ${ATTRACT_DIR}/fixtures/whole-run.script
            ${ATTRACT_DIR}/fixtures/default-table.rc
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  # Initials after a high score: stored; left with Escape and with a quit; not without the option;
  # not after a game ended by a quit.
  foreach(run "InitialsStoredAndWrittenAtOnce;initials-stored;low-table-after-entry"
              "InitialsLeftWithEscapeAndWithAQuit;initials-left;low-table"
              "QualifyingScoreWithoutTheOption;qualifying-without-option;low-table"
              "NoEntryAfterAltF4;initials-not-after-alt-f4;low-table"
              "NoEntryAfterAQuit;initials-not-after-a-quit;low-table")
    list(GET run 0 name)
    list(GET run 1 script)
    list(GET run 2 expected)
    add_test(NAME ${profile}.WholeProgram.${name}
      COMMAND sh ${ATTRACT_DIR}/whole_run.sh ${ATTRACT_DIR}/fixtures/${script}.script
              ${ATTRACT_DIR}/fixtures/${expected}.rc
              ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  endforeach()
endforeach()

# The handheld program as RetroFW's link starts it, with the family's buttons (the phone keeps
# its own keys and has no row here).
add_test(NAME handheld.WholeProgram.ButtonsOfRetroFW
  COMMAND sh ${ATTRACT_DIR}/whole_run.sh ${ATTRACT_DIR}/fixtures/buttons-retrofw.script
          ${ATTRACT_DIR}/fixtures/low-table-after-entry.rc
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:attract_whole_run_handheld>
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})

# The real program in a real X window. Skipped where Xvfb or xdotool is missing; left out of
# cross builds, whose program cannot be started from the test under the emulator.
if(TARGET fulcrumfrenzy-handheld AND NOT CMAKE_CROSSCOMPILING)
  add_executable(attract_xvfb ${ATTRACT_DIR}/xvfb_test.cpp)
  target_link_libraries(attract_xvfb PRIVATE xwindow test_main GTest::gtest)
  target_compile_definitions(attract_xvfb PRIVATE FF_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                  FF_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_dependencies(attract_xvfb fulcrumfrenzy-handheld)
  add_test(NAME handheld.WholeProgram.RealWindowUnderXvfb COMMAND attract_xvfb
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(handheld.WholeProgram.RealWindowUnderXvfb PROPERTIES
    TIMEOUT 60 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endif()

# The README's screenshots, renewed by tests/attract/make-screenshots.sh; not a test.
add_executable(attract_screenshots ${ATTRACT_DIR}/screenshots.cpp)
target_link_libraries(attract_screenshots PRIVATE profile_handheld harness fulcrum sound)

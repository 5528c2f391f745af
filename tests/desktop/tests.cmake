# The desktop programs' additions: the scaled window, full screen, the icon and the gamepad.
set(DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/desktop)

ff_add_test(desktop_scaling PROFILES handheld SOURCES ${DESKTOP_DIR}/scaling_test.cpp)
ff_add_test(desktop_gamepad PROFILES handheld ezx SOURCES ${DESKTOP_DIR}/gamepad_test.cpp)
# Start-up with --fullscreen, its mode requests recorded by the harness's display.
ff_add_test(desktop_fullscreen PROFILES handheld
  SOURCES ${DESKTOP_DIR}/fullscreen_test.cpp ${PROJECT_SOURCE_DIR}/tests/spine/spine_util.cpp)

# The display and event layer itself (src/layer/display.cpp), headless, through the game's real
# start-up: linked instead of the harness's display.
add_executable(desktop_layer_handheld ${DESKTOP_DIR}/layer_test.cpp)
target_link_libraries(desktop_layer_handheld PRIVATE profile_handheld events pixels test_main fulcrum
                      display sound ${CMAKE_DL_LIBS})
gtest_discover_tests(desktop_layer_handheld DISCOVERY_MODE PRE_TEST
  TEST_PREFIX "handheld."
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  PROPERTIES LABELS ${ff_area})

# The real programs in a real X server. Skipped where Xvfb or the X tools are missing; left
# out of cross builds, whose programs cannot be started from the test under the emulator.
if(TARGET fulcrumfrenzy-handheld AND TARGET fulcrumfrenzy-ezx AND NOT CMAKE_CROSSCOMPILING)
  add_executable(desktop_window ${DESKTOP_DIR}/window_test.cpp)
  target_link_libraries(desktop_window PRIVATE xwindow test_main GTest::gtest)
  target_compile_definitions(desktop_window PRIVATE FF_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                    FF_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_dependencies(desktop_window fulcrumfrenzy-handheld fulcrumfrenzy-ezx)
  gtest_discover_tests(desktop_window DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "desktop."
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES TIMEOUT 90 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" LABELS ${ff_area})
endif()

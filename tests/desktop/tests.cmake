# The desktop programs' additions: the scaled window, full screen, the icon and the gamepad.
set(DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/desktop)

ff_add_test(desktop_scaling PROFILES handheld SOURCES ${DESKTOP_DIR}/scaling_test.cpp)
ff_add_test(desktop_gamepad PROFILES handheld ezx SOURCES ${DESKTOP_DIR}/gamepad_test.cpp)

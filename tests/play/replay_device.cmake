# The replay on a device program's own code (tools/device/build.sh's folder): replay_device
# links the game and sound libraries that the program links, with its build's profile (its
# entry called by name) and the shared fake display, and the test runs it under qemu-user against the
# desktop's checkpoints.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "mipsel")
  set(replay_profile profile_handheld)
  set(replay_qemu qemu-mipsel)
else()
  set(replay_profile profile_ezx)
  set(replay_qemu qemu-arm)
endif()
add_executable(replay_device ${PROJECT_SOURCE_DIR}/tests/play/replay_device.cpp
                             ${PROJECT_SOURCE_DIR}/tests/play/replay_core.cpp
                             ${PROJECT_SOURCE_DIR}/tests/harness/script.cpp
                             ${PROJECT_SOURCE_DIR}/tests/harness/events.cpp ${FF_DISPLAY_FAKE})
target_include_directories(replay_device PRIVATE ${PROJECT_SOURCE_DIR}/tests/harness
                                                 ${PROJECT_SOURCE_DIR}/tests/play)
target_link_libraries(replay_device PRIVATE ${replay_profile} fulcrum sound ezx_app)
add_test(NAME device.replay_gives_the_desktops_checkpoints
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/play/replay_device_test.py ${replay_qemu}
                 $<TARGET_FILE:replay_device> ${PROJECT_SOURCE_DIR}/tests/play/replay
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})

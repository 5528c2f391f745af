# The replay on a device program's own code (tools/device/build.sh's folder): replay_device
# links the game and sound libraries that the program links, with its build's profile (its
# entry renamed) and the replay's display, and the test runs it under qemu-user against the
# desktop's checkpoints.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "mipsel")
  set(replay_profile ${PROJECT_SOURCE_DIR}/src/platform/handheld.cpp
                     ${PROJECT_SOURCE_DIR}/src/platform/handheld_keys.cpp)
  set(replay_main main=handheld_main)
  set(replay_qemu qemu-mipsel)
else()
  set(replay_profile ${PROJECT_SOURCE_DIR}/src/platform/ezx.cpp)
  set(replay_main main=ezx_main)
  set(replay_qemu qemu-arm)
endif()
add_library(replay_profile OBJECT ${replay_profile})
target_compile_definitions(replay_profile PRIVATE ${replay_main})
target_link_libraries(replay_profile PRIVATE fulcrum ezx_app)
add_executable(replay_device ${PROJECT_SOURCE_DIR}/tests/play/replay_device.cpp
                             ${PROJECT_SOURCE_DIR}/tests/harness/events.cpp)
target_include_directories(replay_device PRIVATE ${PROJECT_SOURCE_DIR}/tests/harness)
target_link_libraries(replay_device PRIVATE replay_profile fulcrum sound ezx_app)
add_test(NAME device.replay_gives_the_desktops_checkpoints
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/play/replay_device_test.py ${replay_qemu}
                 $<TARGET_FILE:replay_device> ${PROJECT_SOURCE_DIR}/tests/play/replay
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})

# The sound effects behind --sound.
set(SOUND_DIR ${CMAKE_CURRENT_LIST_DIR})

# The committed WAV files are what the generator makes of their description, byte for byte.
add_test(NAME sound.Generator.ReproducesTheCommittedFiles
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/make_sounds.py --check
                 --root ${PROJECT_SOURCE_DIR})
# What the generator refuses (sounds heard together that could clip, a loud end) and its waves.
add_test(NAME sound.Generator.Checks COMMAND python3 ${SOUND_DIR}/generator_test.py)

add_library(fake_sound STATIC ${SOUND_DIR}/fake_sound.cpp)
target_include_directories(fake_sound PUBLIC ${SOUND_DIR} ${PROJECT_SOURCE_DIR}/src
                                             ${PROJECT_SOURCE_DIR}/src/layer)
target_link_libraries(fake_sound PUBLIC pixels) # harness.h; harness_log comes with the harness

# Which game event asks for which effect, at which frame.
ff_add_test(sound_events PROFILES handheld ezx FAKE_SOUND
  SOURCES ${PROJECT_SOURCE_DIR}/tests/play/play_support.cpp ${SOUND_DIR}/events_test.cpp)

# Whole runs in real time, recorded by SDL's disk audio driver; each takes a few seconds.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(Threads REQUIRED)
  add_executable(sound_recording ${SOUND_DIR}/recording.cpp ${SOUND_DIR}/explain.cpp)
  target_link_libraries(sound_recording PRIVATE profile_handheld events fulcrum sound display
                        Threads::Threads)
  set(SOUND_WORK ${CMAKE_CURRENT_BINARY_DIR}/sound-recordings)
  file(MAKE_DIRECTORY ${SOUND_WORK})
  foreach(run game tipover silent volley)
    add_test(NAME sound.Recording.${run} COMMAND sound_recording ${run} ${SOUND_WORK}
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(sound.Recording.${run} PROPERTIES TIMEOUT 60)
  endforeach()
  # The emulated handheld's recordings (tests/device/boot/run.sh), checked the same way.
  add_executable(sound_wav_check ${SOUND_DIR}/wav_check.cpp ${SOUND_DIR}/explain.cpp)
  target_link_libraries(sound_wav_check PRIVATE profile_handheld fulcrum sound display)
  add_test(NAME sound.WavCheck COMMAND python3 ${SOUND_DIR}/wav_check_test.py
                                       $<TARGET_FILE:sound_wav_check>)
endif()

# The mixer's load for tools/mixer-cost.sh; not a test.
add_executable(mixer_load ${SOUND_DIR}/mixer_load.cpp)
target_link_libraries(mixer_load PRIVATE PkgConfig::SDL)

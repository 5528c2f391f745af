# The program frame, the playfield model and the hall-of-fame file.
set(SPINE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/spine)

ff_add_test(spine_playfield PROFILES handheld SOURCES ${SPINE_DIR}/playfield_test.cpp
            LIBS pictures)

# The test defines fgets, fsync, renameat and unlinkat in front of the C library's (which it
# then calls), so that a read error can be made to happen in the middle of a file, and the
# writer's syncs, rename and removal seen in their order and a sync made to fail.
ff_add_test(spine_highscores PROFILES handheld ezx
  SOURCES ${SPINE_DIR}/highscores_test.cpp ${SPINE_DIR}/spine_util.cpp
  LIBS ${CMAKE_DL_LIBS})

# Start-up, shutdown and the main body, with the display's and the audio device's calls
# logged (and failures injected) by the harness and the sound's fake.
ff_add_test(spine_startup PROFILES handheld FAKE_SOUND
  SOURCES ${SPINE_DIR}/startup_test.cpp ${SPINE_DIR}/spine_util.cpp)

ff_add_test(spine_tipover_timing PROFILES handheld SOURCES ${SPINE_DIR}/tipover_timing_test.cpp)

# The phone entry against our own test double of the application class: its header comes
# first on the include path, and ezx.cpp is compiled into the program with main renamed.
add_executable(spine_ezx_entry ${SPINE_DIR}/ezx_entry_test.cpp ${SPINE_DIR}/ezx_entry_main.cpp)
target_include_directories(spine_ezx_entry BEFORE PRIVATE ${SPINE_DIR}/ezx-double)
target_link_libraries(spine_ezx_entry PRIVATE harness test_main fulcrum sound)
gtest_discover_tests(spine_ezx_entry DISCOVERY_MODE PRE_TEST
  TEST_PREFIX "ezx."
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  PROPERTIES LABELS ${ff_area})

# The real programs as processes: start-up messages, exit status and the file in HOME.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(spine_cases no_images missing_picture not_png no_video no_audio broken_sounds)
  set(spine_emulator)
  foreach(word ${CMAKE_CROSSCOMPILING_EMULATOR})
    list(APPEND spine_emulator "--emulator=${word}")
  endforeach()
  foreach(program handheld ezx)
    if(TARGET fulcrumfrenzy-${program})
      foreach(case ${spine_cases})
        add_test(NAME ${program}.process.${case}
          COMMAND ${Python3_EXECUTABLE} ${SPINE_DIR}/process_test.py
                  --program $<TARGET_FILE:fulcrumfrenzy-${program}>
                  --repo ${PROJECT_SOURCE_DIR} --case ${case} ${spine_emulator}
          WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${program}.process.${case} PROPERTIES SKIP_RETURN_CODE 77
          ENVIRONMENT "${FF_PYTHON_ENV}")
      endforeach()
    endif()
  endforeach()

  # The committed pictures are what their sources make.
  add_test(NAME pictures.match_sources
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/make_images.py
            --check --root ${PROJECT_SOURCE_DIR}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endif()

ff_add_test(spine_options PROFILES handheld SOURCES ${SPINE_DIR}/options_test.cpp)

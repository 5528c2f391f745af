# Holding up: long unattended play, damaged start-up files, a fuzzed high-score reader and
# whole runs under valgrind.
set(ROBUST_DIR ${CMAKE_CURRENT_LIST_DIR})
# Headless drivers, and in the sanitizer build the runtimes' options.
set(ROBUST_ENV ${FF_TEST_ENV} ${FF_SANITIZER_ENV})

# 200,000 frames under the autopilot, every invariant checked after every frame.
ff_add_test(robust_soak PROFILES handheld ezx
  SOURCES ${ROBUST_DIR}/soak_test.cpp ${ROBUST_DIR}/invariants_test.cpp
          ${ROBUST_DIR}/invariants.cpp)

# One whole run of the program on the harness's clock: under valgrind's memcheck in a normal
# build, on its own in the sanitizer build (valgrind cannot run sanitized programs).
add_executable(robust_whole_run ${ROBUST_DIR}/whole_run.cpp)
target_link_libraries(robust_whole_run PRIVATE profile_handheld harness fulcrum sound)
target_compile_definitions(robust_whole_run PRIVATE FF_PROFILE_EZX=0)
if(FF_SANITIZE)
  add_test(NAME robust.WholeRun.Sanitized COMMAND robust_whole_run
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(robust.WholeRun.Sanitized PROPERTIES ENVIRONMENT "${ROBUST_ENV}")
elseif(NOT CMAKE_CROSSCOMPILING) # valgrind runs host programs only
  add_test(NAME robust.WholeRun.Memcheck
           COMMAND sh ${ROBUST_DIR}/memcheck.sh ${ROBUST_DIR}/valgrind.supp
                   $<TARGET_FILE:robust_whole_run>
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(robust.WholeRun.Memcheck PROPERTIES
    ENVIRONMENT "${ROBUST_ENV}" SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

# The suppressions must leave the game's own leaks visible: a picture dropped without being
# freed is still reported.
add_executable(robust_leak_probe ${ROBUST_DIR}/leak_probe.cpp)
target_link_libraries(robust_leak_probe PRIVATE profile_handheld fulcrum display sound)
if(FF_SANITIZE)
  add_test(NAME robust.LeakProbe.SanitizerStillSeesALostPicture COMMAND robust_leak_probe
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(robust.LeakProbe.SanitizerStillSeesALostPicture PROPERTIES
    ENVIRONMENT "${ROBUST_ENV}"
    PASS_REGULAR_EXPRESSION "Direct leak of [0-9]+ byte.*SDL_CreateRGBSurface")
elseif(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME robust.LeakProbe.MemcheckStillSeesALostPicture
           COMMAND sh ${ROBUST_DIR}/memcheck.sh ${ROBUST_DIR}/valgrind.supp
                   $<TARGET_FILE:robust_leak_probe>
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(robust.LeakProbe.MemcheckStillSeesALostPicture PROPERTIES
    ENVIRONMENT "${ROBUST_ENV}" SKIP_RETURN_CODE 77
    PASS_REGULAR_EXPRESSION "definitely lost in loss record.*SDL_CreateRGBSurface")
endif()

# The built programs as processes: each picture in turn damaged, and hostile high-score paths.
# Host builds only: they mount, drop rights and time signals, which an emulator gets in the way of.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND NOT CMAKE_CROSSCOMPILING)
  set(robust_fault_cases
    pictures-missing pictures-empty pictures-truncated pictures-not-png pictures-folder
    control home-unset home-empty home-too-long rc-is-folder home-is-file
    rc-unreadable-home-locked rc-unreadable rc-is-symlink home-read-only disk-full write-cut)
  if(NOT FF_SANITIZE) # valgrind cannot run a sanitized program
    list(APPEND robust_fault_cases memcheck-last-picture-missing)
  endif()
  set(robust_fault_env ${FF_SANITIZER_ENV} ${FF_PYTHON_ENV})
  foreach(program handheld ezx)
    if(TARGET fulcrumfrenzy-${program})
      # Characters kept of an over-long path: the handheld print writes one byte less.
      if(program STREQUAL "ezx")
        set(kept 4095)
      else()
        set(kept 4094)
      endif()
      foreach(case ${robust_fault_cases})
        add_test(NAME ${program}.faults.${case}
          COMMAND ${Python3_EXECUTABLE} ${ROBUST_DIR}/fault_test.py
                  --program $<TARGET_FILE:fulcrumfrenzy-${program}>
                  --repo ${PROJECT_SOURCE_DIR} --kept ${kept} --case ${case}
          WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${program}.faults.${case} PROPERTIES
          SKIP_RETURN_CODE 77 TIMEOUT 240
          ENVIRONMENT "${robust_fault_env}")
      endforeach()
    endif()
  endforeach()
endif()

# The high-score fuzz target's checks on every committed seed (fuzz/run_fuzz.sh does the
# fuzzing itself, with clang).
add_executable(robust_highscores_replay ${ROBUST_DIR}/fuzz/highscores_fuzz.cpp
                                        ${ROBUST_DIR}/fuzz/replay_main.cpp)
target_link_libraries(robust_highscores_replay PRIVATE fulcrum display)
add_test(NAME robust.HighScoreFile.SeedCorpusReadWrittenAndReadBack
         COMMAND robust_highscores_replay ${ROBUST_DIR}/fuzz/corpus)
set_tests_properties(robust.HighScoreFile.SeedCorpusReadWrittenAndReadBack PROPERTIES
  ENVIRONMENT "${ROBUST_ENV}")

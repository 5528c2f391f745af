# The sound effects behind --sound.
set(SOUND_DIR ${CMAKE_CURRENT_LIST_DIR})

# The committed WAV files are what the generator makes of their description, byte for byte.
add_test(NAME sound.Generator.ReproducesTheCommittedFiles
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/make_sounds.py --check
                 --root ${PROJECT_SOURCE_DIR})

add_library(fake_sound STATIC ${SOUND_DIR}/fake_sound.cpp)
target_include_directories(fake_sound PUBLIC ${SOUND_DIR} ${PROJECT_SOURCE_DIR}/src)

# Which game event asks for which effect, at which frame.
ff_add_test(sound_events PROFILES handheld ezx FAKE_SOUND
  SOURCES ${PROJECT_SOURCE_DIR}/tests/play/play_support.cpp ${SOUND_DIR}/events_test.cpp)

# The sound effects behind --sound.
set(SOUND_DIR ${CMAKE_CURRENT_LIST_DIR})

# The committed WAV files are what the generator makes of their description, byte for byte.
add_test(NAME sound.Generator.ReproducesTheCommittedFiles
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/make_sounds.py --check
                 --root ${PROJECT_SOURCE_DIR})

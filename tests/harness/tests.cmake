# The harness's own parts that the other tests play by.
set(HARNESS_DIR ${CMAKE_CURRENT_LIST_DIR})

# The one script format of the replay, the whole run and ff-run (script.h).
ff_add_test(harness_script SOURCES ${HARNESS_DIR}/script_test.cpp)

# The pilot's modes and keys (pilot.h), which the bots of the other tests use.
ff_add_test(harness_pilot PROFILES handheld ezx SOURCES ${HARNESS_DIR}/pilot_test.cpp)

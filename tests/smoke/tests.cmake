ff_add_test(smoke PROFILES handheld ezx SOURCES ${CMAKE_CURRENT_LIST_DIR}/smoke_test.cpp)

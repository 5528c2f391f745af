# Rendering: the dirty-rectangle list, the strip-font text and the scene drawers.
set(render_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(render_support STATIC ${render_dir}/render_support.cpp)
target_link_libraries(render_support PUBLIC harness GTest::gtest)
target_compile_definitions(render_support PRIVATE FF_BINARY_DIR="${PROJECT_BINARY_DIR}")

ff_add_test(render PROFILES handheld
  SOURCES ${render_dir}/rects_test.cpp ${render_dir}/text_test.cpp ${render_dir}/draw_test.cpp
  LIBS render_support)
# Whole frames go through the game loop, which each build links with its own keys.
ff_add_test(render_frame PROFILES handheld ezx SOURCES ${render_dir}/frame_test.cpp
  LIBS render_support)
# Nothing may have set a background before this one runs.
ff_add_test(render_fresh PROFILES handheld SOURCES ${render_dir}/fresh_test.cpp
  LIBS render_support)


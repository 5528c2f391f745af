# Rendering: the dirty-rectangle list, the strip-font text and the scene drawers.
set(render_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(render_support STATIC ${render_dir}/render_support.cpp)
target_link_libraries(render_support PUBLIC harness pictures GTest::gtest)

ff_add_test(render PROFILES handheld
  SOURCES ${render_dir}/rects_test.cpp ${render_dir}/text_test.cpp ${render_dir}/draw_test.cpp
          ${render_dir}/font_test.cpp
  LIBS render_support)
# Whole frames go through the game loop, which each build links with its own keys.
ff_add_test(render_frame PROFILES handheld ezx SOURCES ${render_dir}/frame_test.cpp
  LIBS render_support)
# Nothing may have set a background before this one runs.
ff_add_test(render_fresh PROFILES handheld SOURCES ${render_dir}/fresh_test.cpp
  LIBS render_support)

# The snapshot tool: a composed scene as a PNG, for looking at the pictures in play.
find_package(ZLIB)
if(ZLIB_FOUND)
  add_executable(snapshot ${PROJECT_SOURCE_DIR}/tools/snapshot/snapshot.cpp)
  target_link_libraries(snapshot PRIVATE profile_handheld fulcrum display sound ZLIB::ZLIB)
  target_compile_definitions(snapshot PRIVATE SNAPSHOT_DATA_DIR="${PROJECT_SOURCE_DIR}")
  foreach(scene playfield wreck newgame title instructions halloffame initials)
    add_test(NAME render.snapshot_${scene}
      COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:snapshot> -DSCENE=${scene}
              -DOUT=${CMAKE_CURRENT_BINARY_DIR}/snapshot-${scene}.png
              -P ${render_dir}/check_snapshot.cmake
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endif()

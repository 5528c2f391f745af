# The devices' own SDKs ship compilers of the gcc 3.4 to 4.9 era, so the game's sources (not the
# browser profile, the tests or the tools) must also build as C++98. A test build compiles them
# once more that way, and any newer construct fails the build.
get_target_property(_ff_game_sources fulcrum SOURCES)
add_library(cxx98_check OBJECT ${_ff_game_sources} src/layer/display.cpp src/layer/scaling.cpp src/layer/gamepad.cpp src/platform/handheld.cpp
                               src/platform/handheld_keys.cpp)
target_sources(cxx98_check PRIVATE src/layer/sound.cpp)
if(NOT FF_HAVE_ZAPPLICATION)
  target_sources(cxx98_check PRIVATE src/platform/ezx.cpp
                                     src/platform/ezx-standin/ZApplication.cpp)
  target_include_directories(cxx98_check PRIVATE src/platform/ezx-standin)
endif()
set_target_properties(cxx98_check PROPERTIES CXX_STANDARD 98 CXX_STANDARD_REQUIRED ON
                                             CXX_EXTENSIONS OFF)
target_compile_options(cxx98_check PRIVATE -pedantic-errors -Werror)
target_include_directories(cxx98_check PRIVATE src src/layer)
target_link_libraries(cxx98_check PRIVATE PkgConfig::SDL)

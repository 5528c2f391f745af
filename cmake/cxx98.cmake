# The devices' own SDKs ship compilers of the gcc 3.4 to 4.9 era, so the game's sources (not the
# browser profile, the tests or the tools) must also build as C++98. A test build compiles them
# once more that way, and any newer construct fails the build: the sources of the very
# libraries the programs link, and the programs' mains.
set(_ff_cxx98_sources src/platform/main_handheld.cpp src/platform/main_ezx.cpp)
set(_ff_cxx98_targets fulcrum display sound profile_handheld)
if(NOT FF_HAVE_ZAPPLICATION)
  list(APPEND _ff_cxx98_targets profile_ezx ezx_standin)
endif()
foreach(_ff_target ${_ff_cxx98_targets})
  get_target_property(_ff_target_sources ${_ff_target} SOURCES)
  list(APPEND _ff_cxx98_sources ${_ff_target_sources})
endforeach()
add_library(cxx98_check OBJECT ${_ff_cxx98_sources})
if(NOT FF_HAVE_ZAPPLICATION)
  target_include_directories(cxx98_check PRIVATE src/platform/ezx-standin)
endif()
set_target_properties(cxx98_check PROPERTIES CXX_STANDARD 98 CXX_STANDARD_REQUIRED ON
                                             CXX_EXTENSIONS OFF)
target_compile_options(cxx98_check PRIVATE -pedantic-errors -Werror)
target_include_directories(cxx98_check PRIVATE src src/layer)
target_link_libraries(cxx98_check PRIVATE PkgConfig::SDL)

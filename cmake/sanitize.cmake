# The sanitizer build: every target (game library, programs, tests) with AddressSanitizer and
# UndefinedBehaviorSanitizer, any report fatal. Included before any target is defined.
option(FF_SANITIZE "Build everything with -fsanitize=address,undefined" OFF)

# The runtime options for the tests' environment: empty in a normal build.
set(FF_SANITIZER_ENV "")

if(FF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)

  # SDL and the libraries below it keep a few allocations to the end; they are named in here.
  get_filename_component(FF_LSAN_SUPPRESSIONS
                         ${CMAKE_CURRENT_LIST_DIR}/../tests/robust/lsan.supp ABSOLUTE)
  string(JOIN ":" FF_ASAN_OPTIONS halt_on_error=1 detect_leaks=1 strict_string_checks=1
         detect_stack_use_after_return=1 check_initialization_order=1)
  string(JOIN ":" FF_LSAN_OPTIONS suppressions=${FF_LSAN_SUPPRESSIONS} print_suppressions=0)
  string(JOIN ":" FF_UBSAN_OPTIONS halt_on_error=1 print_stacktrace=1)
  set(FF_SANITIZER_ENV "ASAN_OPTIONS=${FF_ASAN_OPTIONS}" "LSAN_OPTIONS=${FF_LSAN_OPTIONS}"
                       "UBSAN_OPTIONS=${FF_UBSAN_OPTIONS}")

  # The same options compiled into every program, so that one run from a script, by hand or
  # by a test without that environment behaves alike; the environment still wins.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../tests/robust/sanitizer_options.cpp.in
                 ${CMAKE_BINARY_DIR}/sanitizer_options.cpp @ONLY)
  add_library(ff_sanitizer_options OBJECT ${CMAKE_BINARY_DIR}/sanitizer_options.cpp)
  link_libraries(ff_sanitizer_options)
endif()

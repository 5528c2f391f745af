# The browser build, included from the top level under emscripten's toolchain file
# (web/build.sh runs emcmake cmake): the game's library and the layer as the programs link
# them, the handheld's keys and the browser profile (src/platform/web.cpp, with its entry).
set(FF_WEB_DIR ${CMAKE_BINARY_DIR}/web CACHE PATH "Where the page and its downloads go")

add_executable(fulcrumfrenzy-web src/platform/web.cpp src/platform/handheld_keys.cpp)
target_link_libraries(fulcrumfrenzy-web PRIVATE fulcrum sound display)
# -sASYNCIFY: the game's loops block in SDL_Delay, which then hands control back to the page.
# --use-preload-plugins: the browser decodes the PNGs at load, so IMG_Load finds them (the page
# leaves the WAVs to Mix_LoadWAV, which plays them through the page's AudioContext).
# -lidbfs.js: the home folder is kept in IndexedDB.
# -sEXIT_RUNTIME=0: the page's listeners still work after the game has quit.
target_link_options(fulcrumfrenzy-web PRIVATE
  -O2
  -sASYNCIFY
  -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/images@data/images"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/sounds@data/sounds"
  --use-preload-plugins
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web)
# The packed pictures and sounds and the page are made at the link: a change to any relinks.
file(GLOB _ff_web_inputs ${PROJECT_SOURCE_DIR}/data/images/* ${PROJECT_SOURCE_DIR}/data/sounds/*)
list(APPEND _ff_web_inputs ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.cmake
     ${PROJECT_SOURCE_DIR}/data/icons/fulcrumfrenzy-48.png)
set_target_properties(fulcrumfrenzy-web PROPERTIES
  OUTPUT_NAME fulcrumfrenzy
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${FF_WEB_DIR}
  LINK_DEPENDS "${_ff_web_inputs}")
add_custom_command(TARGET fulcrumfrenzy-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DDIR=${FF_WEB_DIR} -DSOURCE=${PROJECT_SOURCE_DIR}
          -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/web/page.cmake
  VERBATIM)

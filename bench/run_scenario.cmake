# ctest's run of the benchmark, judging no speed: 60 frames of the busiest play, every way of
# drawing. It passes when ff-bench exits 0 and prints a figure row for each (the scenario, the
# way of drawing, 60 frames, then numbers), and when the game's draws held back ("none") reach
# SDL, counted as many blits and fills as drawn ("dirty"), and draw nothing: 60 such frames
# leave the screen as the first left it.
# BENCH is the program, WORK a folder for its pictures (it runs from the source folder).
function(run_bench)
  execute_process(COMMAND ${BENCH} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ff-bench ${ARGN} exited with ${result}:\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run_bench(--scenario busiest --frames 60 --no-startup)
message("${out}")
set(number "[0-9]+\\.?[0-9]*")
foreach(mode dirty full none)
  if(NOT out MATCHES "\nbusiest play, level 20 +${mode} +60 +[0-9]+\\.[0-9]+ ")
    message(FATAL_ERROR "ff-bench printed no figure row for the busiest play, ${mode}")
  endif()
  # The blits and fills a frame, the row's eighth and ninth figures.
  set(five " +${number} +${number} +${number} +${number} +${number}")
  string(REGEX MATCH "\nbusiest play, level 20 +${mode} +60${five} +(${number}) +(${number})"
         row "${out}")
  if(row STREQUAL "")
    message(FATAL_ERROR "ff-bench printed no blits and fills for the busiest play, ${mode}")
  endif()
  set(calls_${mode} "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
endforeach()
message("blits and fills a frame: ${calls_dirty} drawing, ${calls_none} held back")
# Held back, the game's own draws still reach SDL, counted as many as when they draw.
if(NOT calls_none STREQUAL calls_dirty)
  message(FATAL_ERROR "blits and fills: ${calls_dirty} drawing, ${calls_none} held back")
endif()

foreach(n 1 60)
  run_bench(--scenario busiest --mode none --frames ${n} --no-startup --bmp ${WORK}/held-${n}.bmp)
endforeach()
file(SHA256 ${WORK}/held-1.bmp first)
file(SHA256 ${WORK}/held-60.bmp last)
if(NOT first STREQUAL last)
  message(FATAL_ERROR "60 busiest frames with the game's draws held back changed the screen")
endif()

# ctest's run of the benchmark, judging no speed: 60 frames of the busiest play, every way of
# drawing, and 450 of the attract cycle, dirty and repainted in full. It passes when ff-bench
# exits 0 and prints a figure row for each (the scenario, the way of drawing, 60 frames, then
# numbers), when the drawing frames ("dirty") count blits and fills, the game's draws held back
# ("none") reach SDL, counted as many, the full repaint's frames count those and the repaint's
# own, held-back draws draw nothing (60 such frames leave the screen as the first left it), and
# the attract cycle's repaint shows its page.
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
# Nothing counted (the counting seam not linked, or its functions not exported) would pass the
# comparisons below as 0 = 0: the busiest frame blits and fills.
separate_arguments(calls_dirty)
list(GET calls_dirty 0 dirty_blits)
list(GET calls_dirty 1 dirty_fills)
if(NOT dirty_blits GREATER 0 OR NOT dirty_fills GREATER 0)
  message(FATAL_ERROR "blits and fills counted in the busiest frame: ${dirty_blits} and "
                      "${dirty_fills}; nothing stands in front of SDL's")
endif()
# Held back, the game's own draws still reach SDL, counted as many as when they draw.
string(REPLACE ";" " " calls_dirty "${calls_dirty}")
if(NOT calls_none STREQUAL calls_dirty)
  message(FATAL_ERROR "blits and fills: ${calls_dirty} drawing, ${calls_none} held back")
endif()
# The full row's calls are the game's, as counted drawing, and the repaint's on top.
set(repaint_line
    "of it the full repaint: median ${number} us, (${number}) blits, (${number}) fills")
if(NOT out MATCHES "${repaint_line}")
  message(FATAL_ERROR "ff-bench printed no blits and fills of the full repaint")
endif()
set(repaint_blits ${CMAKE_MATCH_1})
set(repaint_fills ${CMAKE_MATCH_2})
separate_arguments(calls_full)
list(GET calls_full 0 full_blits)
list(GET calls_full 1 full_fills)
# In tenths, as printed: each of the three means is rounded, so the sum may be a tenth off.
function(tenths value out)
  string(REGEX REPLACE "^([0-9]+)\\.([0-9])$" "\\1\\2" t "${value}")
  if(t STREQUAL value)
    message(FATAL_ERROR "not a figure with one decimal: ${value}")
  endif()
  math(EXPR t "${t} + 0")
  set(${out} ${t} PARENT_SCOPE)
endfunction()
foreach(what blits fills)
  tenths(${dirty_${what}} d)
  tenths(${repaint_${what}} r)
  tenths(${full_${what}} f)
  math(EXPR off "${f} - ${d} - ${r}")
  if(off GREATER 1 OR off LESS -1)
    message(FATAL_ERROR "${what} a frame: ${full_${what}} in the full repaint's frames, not the "
                        "${dirty_${what}} drawing plus the repaint's ${repaint_${what}}")
  endif()
endforeach()

foreach(n 1 60)
  run_bench(--scenario busiest --mode none --frames ${n} --no-startup --bmp ${WORK}/held-${n}.bmp)
endforeach()
file(SHA256 ${WORK}/held-1.bmp first)
file(SHA256 ${WORK}/held-60.bmp last)
if(NOT first STREQUAL last)
  message(FATAL_ERROR "60 busiest frames with the game's draws held back changed the screen")
endif()

# The attract cycle's full repaint draws the page the cycle shows: its screen after 450 frames
# (the second page) is the dirty-rectangle run's.
foreach(mode dirty full)
  run_bench(--scenario attract --mode ${mode} --frames 450 --no-startup
            --bmp ${WORK}/attract-${mode}.bmp)
endforeach()
file(SHA256 ${WORK}/attract-dirty.bmp drawn)
file(SHA256 ${WORK}/attract-full.bmp repainted)
if(NOT drawn STREQUAL repainted)
  message(FATAL_ERROR "450 frames of the attract cycle repainted in full show another screen "
                      "than drawn by the game")
endif()

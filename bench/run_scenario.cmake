# ctest's run of the benchmark: 60 frames of the busiest play, every way of drawing. It passes
# when ff-bench exits 0 and prints a figure row for each: the scenario, the way of drawing, 60
# frames and then numbers.
execute_process(COMMAND ${BENCH} --scenario busiest --frames 60 --no-startup
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ff-bench exited with ${result}")
endif()
foreach(mode dirty full none)
  if(NOT out MATCHES "\nbusiest play, level 20 +${mode} +60 +[0-9]+\\.[0-9]+ ")
    message(FATAL_ERROR "ff-bench printed no figure row for the busiest play, ${mode}")
  endif()
endforeach()

# Runs the snapshot tool for one scene at scale 2 and checks that a 640 x 480 PNG came out.
file(REMOVE ${OUT})
execute_process(COMMAND ${TOOL} --scale 2 ${SCENE} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "snapshot ${SCENE} exited with ${rc}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "snapshot ${SCENE} wrote no file")
endif()
# The signature, then the IHDR chunk: length 13, "IHDR", width and height big-endian.
file(READ ${OUT} head LIMIT 24 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a0000000d4948445200000280000001e0")
  message(FATAL_ERROR "not a 640 x 480 PNG: ${head}")
endif()

# Play: the game loop, the cannon and its ball, the weights and levels, the debris and the
# tip-over, run frame by frame on the harness's fake clock.
set(PLAY_DIR ${CMAKE_CURRENT_SOURCE_DIR}/play)

ff_add_test(play_rules PROFILES handheld ezx
  SOURCES ${PLAY_DIR}/play_support.cpp ${PLAY_DIR}/cannon_test.cpp ${PLAY_DIR}/loop_test.cpp
          ${PLAY_DIR}/shots_test.cpp ${PLAY_DIR}/weights_test.cpp
          ${PLAY_DIR}/explosions_test.cpp ${PLAY_DIR}/destruction_test.cpp)

# What the sequence shows is read at each flip of the harness's display.
ff_add_test(play_tipover PROFILES handheld ezx
  SOURCES ${PLAY_DIR}/play_support.cpp ${PLAY_DIR}/tipover_test.cpp)

# The order of a frame's steps, read at the harness's drains and display calls.
ff_add_test(play_frame_order PROFILES handheld
  SOURCES ${PLAY_DIR}/play_support.cpp ${PLAY_DIR}/frame_order_test.cpp)

# A recorded game replayed against committed checkpoints (renew: FF_RECORD=1, see
# replay_test.cpp), and the tool that records a new game (not run as a test).
ff_add_test(play_replay PROFILES handheld ezx
  SOURCES ${PLAY_DIR}/replay.cpp ${PLAY_DIR}/replay_core.cpp ${PLAY_DIR}/replay_test.cpp)
add_executable(play_replay_record ${PLAY_DIR}/replay_record.cpp ${PLAY_DIR}/replay.cpp
                                  ${PLAY_DIR}/replay_core.cpp)
target_link_libraries(play_replay_record PRIVATE profile_handheld harness fulcrum sound)
target_compile_definitions(play_replay_record PRIVATE FF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The additions to a game behind options: --pause and --click-fires.
ff_add_test(play_pause PROFILES handheld ezx FAKE_SOUND
  SOURCES ${PLAY_DIR}/play_support.cpp ${PLAY_DIR}/pause_test.cpp ${PLAY_DIR}/click_test.cpp)

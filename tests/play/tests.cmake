# Play: the game loop, the cannon and its ball, the weights and levels, the debris and the
# tip-over, run frame by frame on the harness's fake clock.
set(PLAY_DIR ${CMAKE_CURRENT_SOURCE_DIR}/play)

ff_add_test(play_rules PROFILES handheld ezx
  SOURCES ${PLAY_DIR}/play_support.cpp ${PLAY_DIR}/cannon_test.cpp ${PLAY_DIR}/loop_test.cpp
          ${PLAY_DIR}/shots_test.cpp ${PLAY_DIR}/weights_test.cpp
          ${PLAY_DIR}/explosions_test.cpp ${PLAY_DIR}/destruction_test.cpp)

# The sequence's whole-screen fills and its text are logged through wraps.
ff_add_test(play_tipover PROFILES handheld ezx
  SOURCES ${PLAY_DIR}/play_support.cpp ${PLAY_DIR}/tipover_test.cpp
  LIBS "-Wl,--wrap=SDL_FillRect" "-Wl,--wrap=_Z9draw_textiiPKch")

# The order of a frame's steps: the drawers, the play rules and the ball's own drawing calls
# are wrapped and logged.
set(PLAY_ORDER_WRAPS
  _Z17draw_plunger_lefth _Z18draw_plunger_righth _Z10draw_scoreh _Z11draw_cannonh
  _Z15draw_explosionsh _Z13draw_monstersh _Z10draw_boardh
  _Z9tilt_tickv _Z12release_tickv _Z12weights_passP10loop_statePiS1_ _Z11level_checkii
  _Z15move_explosionsi _Z14reset_monstersi _Z14explode_cannoni _Z14check_tip_overP10loop_state
  _Z20set_level_backgroundv _Z5erase8SDL_Rect _Z8add_rect8SDL_Rect SDL_UpperBlit)
set(PLAY_ORDER_LINK)
foreach(fn ${PLAY_ORDER_WRAPS})
  list(APPEND PLAY_ORDER_LINK "-Wl,--wrap=${fn}")
endforeach()
ff_add_test(play_frame_order PROFILES handheld
  SOURCES ${PLAY_DIR}/play_support.cpp ${PLAY_DIR}/frame_order_test.cpp
  LIBS ${PLAY_ORDER_LINK})

# A recorded game replayed against committed checkpoints (renew: FF_RECORD=1, see
# replay_test.cpp), and the tool that records a new game (not run as a test).
ff_add_test(play_replay PROFILES handheld ezx
  SOURCES ${PLAY_DIR}/replay.cpp ${PLAY_DIR}/replay_test.cpp)
add_executable(play_replay_record ${PLAY_DIR}/replay_record.cpp ${PLAY_DIR}/replay.cpp)
target_link_libraries(play_replay_record PRIVATE profile_handheld harness fulcrum)
target_compile_definitions(play_replay_record PRIVATE FF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

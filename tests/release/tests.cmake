# The release script's refusals and the code host's workflows; tests/release/run.sh, the last
# step of test.sh, makes and checks a whole release.
find_program(FF_GIT git)
if(FF_GIT)
  add_test(NAME release.refuses_without_changelog_or_in_a_foreign_folder
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/refusals_test.py ${PROJECT_SOURCE_DIR})
endif()
add_test(NAME release.workflows_call_the_readme_commands
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/workflows_test.py ${PROJECT_SOURCE_DIR})
# What tests/release/run.sh builds and runs from the source tarball: a few seconds of tests
# across the build, made in one parallel build rather than the whole test suite's.
# A build of one program (as the cross builds are) has only some of them.
add_custom_target(release-check-tests)
foreach(target fulcrumfrenzy-handheld fulcrumfrenzy-ezx spine_options_handheld
               spine_startup_handheld spine_ezx_entry play_replay_handheld play_replay_ezx
               attract_whole_run_handheld attract_whole_run_ezx attract_xvfb)
  if(TARGET ${target})
    add_dependencies(release-check-tests ${target})
  endif()
endforeach()

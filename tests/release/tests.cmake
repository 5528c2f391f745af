# The release script's refusals and the code host's workflows; tests/release/run.sh, the last
# step of test.sh, makes and checks a whole release.
find_program(FF_GIT git)
if(FF_GIT)
  add_test(NAME release.refuses_without_changelog_or_in_a_foreign_folder
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/refusals_test.py ${PROJECT_SOURCE_DIR})
endif()
add_test(NAME release.workflows_call_the_readme_commands
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/workflows_test.py ${PROJECT_SOURCE_DIR})

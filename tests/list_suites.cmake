# Writes one CTest test per GoogleTest suite of PROGRAM into OUTPUT: the
# program is run once per suite with a filter that selects the suite.
# Arguments: PROGRAM, OUTPUT, LABEL, WORKING_DIRECTORY, TIMEOUT (seconds
# before CTest ends a suite), HANG_SECONDS (when the program reports itself
# as hung).
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
endif()
get_filename_component(program_name "${PROGRAM}" NAME)
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot (a comment may
  # follow for typed suites); the test lines below them are indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${program_name}/${suite}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${LABEL}]==] WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]\n"
      "  TIMEOUT ${TIMEOUT} ENVIRONMENT TV_TEST_HANG_SECONDS=${HANG_SECONDS})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")

# Writes one CTest test per batch of GoogleTest suites of PROGRAM into
# OUTPUT: the program is run once per batch with a filter that selects its
# suites. A batch takes consecutive suites until it holds BATCH_TESTS tests
# (1 or unset: each suite alone) and is named by them, joined with "+".
# Arguments: PROGRAM, OUTPUT, LABEL, WORKING_DIRECTORY, TIMEOUT (seconds
# before CTest ends a batch), HANG_SECONDS (when the program reports itself
# as hung), BATCH_TESTS, SHUFFLE_SEED (when set, each process runs its
# tests in an order shuffled with this seed; 0: a new seed each run).
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
endif()
get_filename_component(program_name "${PROGRAM}" NAME)
string(REPLACE "\n" ";" lines "${listing}")
# Suites and their test counts, in the program's order.
set(suites "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot (a comment may
  # follow for typed suites); the test lines below them are indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
    set(count_${CMAKE_MATCH_1} 0)
  elseif(line MATCHES "^  [A-Za-z0-9_/]" AND suites)
    list(GET suites -1 suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
if(NOT BATCH_TESTS)
  set(BATCH_TESTS 1)
endif()
set(order "")
if(NOT "${SHUFFLE_SEED}" STREQUAL "")
  set(order " [==[--gtest_shuffle]==] [==[--gtest_random_seed=${SHUFFLE_SEED}]==]")
endif()
set(script "")
set(batch "")
set(batch_tests 0)
list(LENGTH suites left)
foreach(suite IN LISTS suites)
  list(APPEND batch "${suite}")
  math(EXPR batch_tests "${batch_tests} + ${count_${suite}}")
  math(EXPR left "${left} - 1")
  if(batch_tests GREATER_EQUAL BATCH_TESTS OR left EQUAL 0)
    list(JOIN batch "+" joined)
    list(TRANSFORM batch APPEND ".*")
    list(JOIN batch ":" filter)
    set(name "${program_name}/${joined}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==]${order})\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${LABEL}]==] WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]\n"
      "  TIMEOUT ${TIMEOUT} ENVIRONMENT TV_TEST_HANG_SECONDS=${HANG_SECONDS})\n")
    set(batch "")
    set(batch_tests 0)
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")

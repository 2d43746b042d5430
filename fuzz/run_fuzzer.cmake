# Runs one libFuzzer target for SECONDS from a fresh copy of its corpus in
# WORK (the seed corpus itself is only read); fails with the fuzzer's output
# when it found a broken rule, a crash or a leak.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=${MAX_LEN} -close_fd_mask=3 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/corpus ${CORPUS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); findings in ${WORK}:\n${output}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${output}")
string(REGEX MATCH "stat::peak_rss_mb: *[0-9]+" rss "${output}")
message(STATUS "${runs} ${rss}")

# Runs the fuzz target FUZZER (named NAME) for FUZZ_SECONDS seconds (from
# the environment; 30 when it is not set) on the corpus folder CORPUS, to
# which the seed files SEEDS (glob patterns separated by '|') are copied
# first.  A crash, a sanitizer report, a leak, a hang or exhausted memory
# stops the target; libFuzzer writes the input that did it to
# CRASHES/NAME-<kind>-<hash>, and the run fails.
cmake_minimum_required(VERSION 3.25)

set(seconds 30)
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds $ENV{FUZZ_SECONDS})
endif()
if(NOT seconds MATCHES "^[0-9]+$")
  message(FATAL_ERROR "FUZZ_SECONDS must be a whole number of seconds, not '${seconds}'")
endif()

string(REPLACE "|" ";" patterns "${SEEDS}")
file(GLOB seed_files ${patterns})
file(MAKE_DIRECTORY ${CORPUS} ${CRASHES})
file(COPY ${seed_files} DESTINATION ${CORPUS})

execute_process(
  COMMAND ${FUZZER} -max_total_time=${seconds} -timeout=30 -rss_limit_mb=2048
          -close_fd_mask=3 -print_final_stats=1 -artifact_prefix=${CRASHES}/${NAME}-
          ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} found a fault (exit ${result}); the input is in ${CRASHES}/. "
    "Run ${FUZZER} on that file to see it again.")
endif()

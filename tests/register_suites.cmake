# Run after a test executable is built (cmake -P): lists its GoogleTest cases and writes a CTest
# file with one test per test suite, which runs that suite's cases in one process
# (`--gtest_filter=Suite.*`). A process per suite instead of per case saves most of the start-up
# cost, which under the sanitizers is an eighth of the suite's time.
#
# Variables: EXECUTABLE, OUTPUT (the CTest file to write), WORKING_DIRECTORY, TIMEOUT (seconds
# per case: a suite may take as long as its cases together).

cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${listing_errors}")
endif()

# The listing is a line per suite ("Suite." or "Prefix/Suite.  # TypeParam = ...") followed by
# its cases, each indented by two spaces. Disabled suites and cases are left out of the counts:
# the filter skips them as a plain run does.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    endif()
  elseif(suite AND line MATCHES "^  ([^ ]+)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
    if(NOT suite IN_LIST suites)
      list(APPEND suites "${suite}")
      set(cases_${suite} 0)
    endif()
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
  math(EXPR suite_timeout "${TIMEOUT} * ${cases_${suite}}")
  string(APPEND script
    "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${suite_timeout}"
    " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
endforeach()
file(WRITE "${OUTPUT}" "${script}")

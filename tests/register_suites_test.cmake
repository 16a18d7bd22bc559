# Checks register_suites.cmake on a made-up test executable whose listing has every shape
# GoogleTest prints: plain, fixture, parameterised and typed suites, comments after names, and
# disabled suites and cases. Run with cmake -DWORK_DIR=<a folder of this test's own> -P.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/listing.txt" [=[
Running main() from gtest_main.cc
Plain.
  First
  Second
  DISABLED_Third
Cases/Param.
  Works/0  # GetParam() = 1
  Works/1  # GetParam() = 2
Typed/0.  # TypeParam = int
  Holds
DISABLED_Off.
  Anything
OnlyDisabled.
  DISABLED_Later
]=])
file(WRITE "${WORK_DIR}/fake_tests" "#!/bin/sh\ncat '${WORK_DIR}/listing.txt'\n")
file(CHMOD "${WORK_DIR}/fake_tests" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(EXECUTABLE "${WORK_DIR}/fake_tests")
set(OUTPUT "${WORK_DIR}/suites.cmake")
set(WORKING_DIRECTORY "${WORK_DIR}")
set(TIMEOUT 10)
include("${CMAKE_CURRENT_LIST_DIR}/register_suites.cmake")

file(READ "${OUTPUT}" written)
set(expected "")
foreach(suite_and_timeout "Plain;20" "Cases/Param;20" "Typed/0;10")
  list(GET suite_and_timeout 0 suite)
  list(GET suite_and_timeout 1 timeout)
  string(APPEND expected
    "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${timeout}"
    " WORKING_DIRECTORY [==[${WORK_DIR}]==])\n")
endforeach()
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "register_suites.cmake wrote:\n${written}\ninstead of:\n${expected}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

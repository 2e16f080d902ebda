# Run at build time (cmake -P) after a test executable links: writes one CTest
# test per GoogleTest suite of TEST_EXECUTABLE into CTEST_FILE. A process per
# suite rather than per test: starting a sanitized test program and checking
# it for leaks at its end costs more than most of its tests.
#   TEST_EXECUTABLE  the GoogleTest program
#   CTEST_FILE       the CTest script to write
#   TIMEOUT          seconds a suite may take
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}${errors}")
endif()

# Suite lines are the unindented ones: "Suite." or "Suite.  # TypeParam = ...".
string(REGEX MATCHALL "\n[^ \n][^\n]*" suite_lines "\n${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS suite_lines)
  if(NOT line MATCHES "^\n([^ ]+)\\.( .*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  string(APPEND script
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
    " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suites")
endif()
file(WRITE "${CTEST_FILE}" "${script}")

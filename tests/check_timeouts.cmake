# Fails when a CTest test of the build tree has no TIMEOUT: a test that hangs
# must fail at its time instead of holding up the whole run.
#
#   cmake -DCTEST=<ctest> -DBUILD=<build tree> -P check_timeouts.cmake
execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD}
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD}")
endif()
string(JSON test_count LENGTH "${listing}" tests)
string(REGEX MATCHALL "\"name\" : \"TIMEOUT\"" timeouts "${listing}")
list(LENGTH timeouts timeout_count)
if(timeout_count EQUAL test_count)
  message(STATUS "all ${test_count} tests have a TIMEOUT")
  return()
endif()
# Some test has none: name each one (this walk is slow, so only now).
math(EXPR last "${test_count} - 1")
set(without "")
foreach(i RANGE ${last})
  string(JSON name GET "${listing}" tests ${i} name)
  string(JSON test_json GET "${listing}" tests ${i})
  if(NOT test_json MATCHES "\"name\" : \"TIMEOUT\"")
    list(APPEND without "${name}")
  endif()
endforeach()
list(JOIN without "\n  " named)
message(FATAL_ERROR "tests without a TIMEOUT:\n  ${named}")

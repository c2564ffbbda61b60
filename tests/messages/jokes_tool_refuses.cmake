# Runs the jokes tool as the build runs it, writing KELPO.DAT from SOURCE
# into OUT, and passes only when the tool refuses the list: it fails, names
# every problem in EXPECTED (a list of texts its complaints must hold) and
# leaves no KELPO.DAT behind for the build to pick up.
file(REMOVE ${OUT})
execute_process(COMMAND ${TOOL} encode ${SOURCE} ${OUT}
  RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(result EQUAL 0)
  message(FATAL_ERROR "the jokes tool wrote KELPO.DAT from ${SOURCE}")
endif()
foreach(expected IN LISTS EXPECTED)
  string(FIND "${complaints}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no complaint \"${expected}\" among:\n${complaints}")
  endif()
endforeach()
if(EXISTS ${OUT})
  message(FATAL_ERROR "the refused list still left ${OUT}")
endif()

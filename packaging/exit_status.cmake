# The man page's EXIT STATUS, made from the one list of the exit codes in
# docs/exit-codes.md so that the page and the docs cannot tell two stories.
# Every code that src/pc/exit_codes.h defines must be in that list.
#
#   kelpo_exit_status_roff(TABLE_MD CODES_HEADER OUT_VAR)
#
# sets OUT_VAR to the list as man(7) paragraphs, a .TP for each row.
function(kelpo_exit_status_roff table_md codes_header out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table_md} ${codes_header})
  file(READ ${table_md} text)
  # A CMake list splits at semicolons, and the rows have some.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(roff "")
  set(listed "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[|] *([0-9][^|]*)[|](.*)[|]$")
      continue()
    endif()
    string(STRIP "${CMAKE_MATCH_1}" code)
    string(STRIP "${CMAKE_MATCH_2}" when)
    list(APPEND listed "${code}")
    string(REPLACE "\\" "\\e" when "${when}")
    # Names in backquotes are set in bold, their dashes as minus signs (as
    # options are typed); an option's dash after a space likewise.
    while(when MATCHES "`([^`]*)`")
      set(name "${CMAKE_MATCH_1}")
      string(REPLACE "-" "\\-" bold "${name}")
      string(REPLACE "`${name}`" "\\fB${bold}\\fR" when "${when}")
    endwhile()
    string(REPLACE " -" " \\-" when "${when}")
    string(REPLACE "<semicolon>" ";" when "${when}")
    string(APPEND roff ".TP\n${code}\n${when}.\n")
  endforeach()
  file(READ ${codes_header} header)
  string(REGEX MATCHALL "kExit[A-Za-z]+ = [0-9]+" definitions "${header}")
  if(NOT definitions)
    message(FATAL_ERROR "${codes_header} defines no exit code that ${CMAKE_CURRENT_FUNCTION} can read")
  endif()
  foreach(definition IN LISTS definitions)
    string(REGEX REPLACE ".* = " "" value "${definition}")
    if(NOT value IN_LIST listed)
      message(FATAL_ERROR "${definition} (${codes_header}) is missing from ${table_md}")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" roff "${roff}")
  set(${out_var} "${roff}" PARENT_SCOPE)
endfunction()

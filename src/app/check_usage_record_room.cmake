# Run after KELPO.EXE is linked: fails the build unless the usage record
# (record RECORD_NUMBER of RECORD_LENGTH-byte records) lies inside the
# zero-filled room section and still holds zeros.
#   cmake -DEXE=<path> -DREADELF=<readelf> -DRECORD_NUMBER=<n> -DRECORD_LENGTH=<bytes>
#         -P check_usage_record_room.cmake
set(record_length ${RECORD_LENGTH})
math(EXPR record_offset "(${RECORD_NUMBER} - 1) * ${RECORD_LENGTH}")

execute_process(COMMAND ${READELF} -S -W ${EXE} OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "KELPO.EXE: cannot read the section table of ${EXE}")
endif()
# Columns after the name: type, address, offset, size (hexadecimal).
string(REGEX MATCH "\\.kelpo_usage_room[ \t]+PROGBITS[ \t]+[0-9a-f]+[ \t]+([0-9a-f]+)[ \t]+([0-9a-f]+)"
       room "${sections}")
if(NOT room)
  message(FATAL_ERROR "KELPO.EXE: the usage record room is missing from ${EXE}, or takes no file space")
endif()
math(EXPR room_start "0x${CMAKE_MATCH_1}")
math(EXPR room_end "0x${CMAKE_MATCH_1} + 0x${CMAKE_MATCH_2}")
math(EXPR record_end "${record_offset} + ${record_length}")
if(room_start GREATER record_offset OR room_end LESS record_end)
  message(FATAL_ERROR "KELPO.EXE: the usage record at offset ${record_offset} lies outside "
                      "the room (file offsets ${room_start} to ${room_end}); move or grow the room")
endif()
file(READ ${EXE} record OFFSET ${record_offset} LIMIT ${record_length} HEX)
if(NOT record STREQUAL "00000000000000000000")
  message(FATAL_ERROR "KELPO.EXE: the usage record room is not zero at offset ${record_offset}: ${record}")
endif()

# Fails the build when kelpo.wasm outgrows its budget: the page loads it
# before the first picture.
file(SIZE ${WASM} bytes)
if(bytes GREATER LIMIT_BYTES)
  message(FATAL_ERROR "kelpo.wasm is ${bytes} bytes, more than ${LIMIT_BYTES}")
endif()
message(STATUS "kelpo.wasm: ${bytes} bytes (at most ${LIMIT_BYTES})")

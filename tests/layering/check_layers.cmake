# Fails when a source folder includes a folder above it, a sibling on its own
# layer, or another backend. The layers, lowest first:
#
#   pc < picture < program < font < text, messages < effects < show < app
#
# The backends (backends/<name>) stand on the PC and the pictures of its
# screens alone, none including another. Only the app's three files that
# put a backend together with the program (main.cpp, open_backend.cpp,
# web_main.cpp) may include a backend.
#
# The tools and the benchmarks (ROOT/tools, ROOT/bench) stand on the layers
# and include no backend's headers: those are the backend's own, free to
# change with it. The one exception is the headless backend's
# headless_backend.h, the machine the tools run the show on headless.
#   cmake -DROOT=<source tree> -P check_layers.cmake
cmake_minimum_required(VERSION 3.22)
set(SRC ${ROOT}/src)
set(layers pc picture program font "text messages" effects show app)
set(backend_makers app/main.cpp app/open_backend.cpp app/web_main.cpp)
set(tool_backend_headers backends/headless/headless_backend.h)

function(layer_of folder out)
  set(rank 0)
  foreach(layer IN LISTS layers)
    string(REPLACE " " ";" members "${layer}")
    if(folder IN_LIST members)
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# The folder a path inside src belongs to: "show", or "backends/window".
function(folder_of path out)
  string(REGEX MATCH "^backends/[a-z_]+" backend "${path}")
  if(backend)
    set(${out} ${backend} PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[a-z_]+" top "${path}")
    set(${out} ${top} PARENT_SCOPE)
  endif()
endfunction()

# The quoted includes of a file.
function(includes_of file out)
  file(STRINGS ${file} lines REGEX "^#include \"[^\"]+\"")
  set(included "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
    list(APPEND included ${path})
  endforeach()
  set(${out} ${included} PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
foreach(source IN LISTS sources)
  folder_of(${source} from)
  includes_of(${SRC}/${source} includes)
  foreach(included IN LISTS includes)
    folder_of(${included} to)
    if(to STREQUAL from)
      continue()
    endif()
    set(allowed FALSE)
    if(to MATCHES "^backends/")
      if(source IN_LIST backend_makers)
        set(allowed TRUE)
      endif()
    elseif(from MATCHES "^backends/")
      if(to STREQUAL "pc" OR to STREQUAL "picture")
        set(allowed TRUE)
      endif()
    else()
      layer_of(${from} from_rank)
      layer_of(${to} to_rank)
      if(from_rank GREATER -1 AND to_rank GREATER -1 AND to_rank LESS from_rank)
        set(allowed TRUE)
      endif()
    endif()
    if(NOT allowed)
      string(APPEND faults "  src/${source} includes ${included}\n")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE tool_sources RELATIVE ${ROOT} ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp ${ROOT}/bench/*.h
     ${ROOT}/bench/*.cpp)
foreach(source IN LISTS tool_sources)
  includes_of(${ROOT}/${source} includes)
  foreach(included IN LISTS includes)
    if(included MATCHES "^backends/" AND NOT included IN_LIST tool_backend_headers)
      string(APPEND faults "  ${source} includes ${included}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that break the layers:\n${faults}")
endif()
list(LENGTH sources count)
list(LENGTH tool_sources tool_count)
message(STATUS "${count} files of src and ${tool_count} of the tools and benchmarks keep to the layers")

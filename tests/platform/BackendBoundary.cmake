# A backend file that includes a toolkit class header does not build: each
# header of platform/ is compiled as a backend's file is, with the backend's
# definitions. What platform/Backend.h names (itself, and the system's
# declarations it lists) must build so; every other header must stop with
# the toolkit's own error, so that a new class header without its
# ToolkitOnly.h guard fails here.
# cmake -DCOMPILER=... -DSOURCE=<project> -DDEFINITIONS=<list> -DWORK=<dir> -P BackendBoundary.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE}/platform/Backend.h backend)
string(REGEX MATCHALL "platform/[A-Za-z0-9]+\\.h" allowed "${backend}")
list(APPEND allowed platform/Backend.h)
list(REMOVE_DUPLICATES allowed)

set(flags -std=c++20 -fsyntax-only -I${SOURCE})
foreach(definition IN LISTS DEFINITIONS)
  list(APPEND flags -D${definition})
endforeach()

file(MAKE_DIRECTORY ${WORK})
file(GLOB headers RELATIVE ${SOURCE} ${SOURCE}/platform/*.h)
set(failures "")
foreach(header IN LISTS headers)
  if(header STREQUAL "platform/ToolkitOnly.h")
    continue()
  endif()
  get_filename_component(name ${header} NAME_WE)
  set(probe ${WORK}/${name}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${probe} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(header IN_LIST allowed)
    if(NOT result EQUAL 0)
      string(APPEND failures "${header} is the backend's to see, but does not build there:\n${output}\n")
    endif()
  elseif(result EQUAL 0)
    string(APPEND failures "${header} builds in a backend's file\n")
  elseif(NOT output MATCHES "a backend reaches the toolkit only through platform/Backend.h")
    string(APPEND failures "${header} fails in a backend's file, but not for the boundary:\n${output}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH headers count)
message(STATUS "${count} headers checked; the backend's own: ${allowed}")

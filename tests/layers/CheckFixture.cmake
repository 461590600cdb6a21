# Runs the layer check over the fixture tree, which breaks the order in each way the check must
# see, and fails unless the check fails naming each of them (and nothing the fixture keeps).
execute_process(COMMAND ${CMAKE_COMMAND} -DVELMORA_SOURCE_DIR=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the layer order:\n${out}")
endif()
foreach(expected
    "support/Section.cpp includes views/Panel.h"           # a cycle between two top folders
    "theme/Theme.cpp includes Loose.h, which is in no layer"  # an include without a folder
    "Loose.h is in no layer")                             # a file outside every folder
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name: ${expected}\n${out}")
  endif()
endforeach()
foreach(allowed "views/Panel.cpp includes" "Colours.h")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check named what the order allows: ${allowed}\n${out}")
  endif()
endforeach()

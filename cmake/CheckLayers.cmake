cmake_policy(SET CMP0057 NEW)  # IN_LIST, also when run as a script

# Which source folders may #include which, lowest layer first. A folder not named here (shell,
# views, support, theme) sits on top and may include anything.
set(VELMORA_LAYERS
  "platform:platform"
  "desktopfile:desktopfile,platform"
  "state:state,platform"
  "guard:guard,state,platform,desktopfile"
  "catalog:catalog,platform,desktopfile"
  "platform/linux:platform/linux,platform,desktopfile")

# The layer of an include path or a source folder: "platform/linux" or its first component.
function(_velmora_layer_of path out)
  if(path MATCHES "^platform/linux/")
    set(${out} "platform/linux" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" first "${path}")
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()

# Fails with every include that goes against the layer order.
function(velmora_check_layers src)
  set(problems "")
  foreach(rule ${VELMORA_LAYERS})
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 layer)
    list(GET parts 1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
    if(layer STREQUAL "platform")
      file(GLOB files "${src}/platform/*.h" "${src}/platform/*.cpp")
    else()
      file(GLOB files "${src}/${layer}/*.h" "${src}/${layer}/*.cpp")
    endif()
    foreach(f ${files})
      file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line ${lines})
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" included "${line}")
        if(NOT included MATCHES "/")
          continue()
        endif()
        _velmora_layer_of("${included}" target)
        if(NOT target IN_LIST allowed)
          file(RELATIVE_PATH rel "${src}" "${f}")
          string(APPEND problems "\n  ${rel} includes ${included}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Includes against the layer order (see CMakeLists.txt):${problems}")
  endif()
endfunction()

# Run as a script: cmake -DVELMORA_SOURCE_DIR=<src> -P CheckLayers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VELMORA_SOURCE_DIR)
  velmora_check_layers("${VELMORA_SOURCE_DIR}")
  message(STATUS "Layers: every include follows the order")
endif()

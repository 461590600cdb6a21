cmake_policy(SET CMP0057 NEW)  # IN_LIST, also when run as a script

# Which source folders may #include which, lowest layer first. A layer may name only itself and
# layers above it in this list, so no two layers can include each other; every source file under
# src/ must sit in one of these folders (or below one).
set(VELMORA_LAYERS
  "platform:platform"
  "desktopfile:desktopfile,platform"
  "state:state,platform"
  "guard:guard,state,platform,desktopfile"
  "catalog:catalog,platform,desktopfile"
  # The Linux implementations of the interfaces, one folder per desktop or service; none of them
  # knows the logic above.
  "session:session,platform,desktopfile"
  "files:files,platform,desktopfile"
  "autostart:autostart,files,platform,desktopfile"
  "x11:x11,session,platform,desktopfile"
  "wayland:wayland,platform,desktopfile"
  "kwin:kwin,wayland,session,files,platform,desktopfile"
  "gnome:gnome,wayland,session,platform,desktopfile"
  "sway:sway,wayland,platform,desktopfile"
  "wlroots:wlroots,wayland,platform,desktopfile"
  "sharing:sharing,platform"
  "notifications:notifications,session,files,platform,desktopfile"
  "desktops:desktops,x11,kwin,gnome,sway,wlroots,wayland,session,platform,desktopfile"
  "theme:theme"
  "support:support,theme,platform"
  "views:views,support,theme,catalog,guard,state,desktopfile,platform"
  "shell:shell,views,support,theme,catalog,guard,state,desktopfile,platform,session,files,autostart,x11,wayland,kwin,gnome,sway,wlroots,sharing,notifications,desktops")

# The layer of a path below src/: its first component; "" for a file directly in src/, which
# belongs to no layer.
function(_velmora_layer_of path out)
  if(NOT path MATCHES "/")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" first "${path}")
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()

# Fails with every include that goes against the layer order, every file outside the layers,
# and every rule that lets a layer include one below it.
function(velmora_check_layers src)
  set(problems "")
  set(layers "")
  set(seen "")
  foreach(rule ${VELMORA_LAYERS})
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 layer)
    list(GET parts 1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
    list(APPEND layers "${layer}")
    list(APPEND seen "${layer}")
    foreach(a ${allowed})
      if(NOT a IN_LIST seen)
        string(APPEND problems "\n  the rule for ${layer} names ${a}, which is not above it")
      endif()
    endforeach()
    set(allowed_${layer} "${allowed}")
  endforeach()

  file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.cpp")
  foreach(rel ${files})
    _velmora_layer_of("${rel}" layer)
    if(NOT layer IN_LIST layers)
      string(APPEND problems "\n  ${rel} is in no layer")
      continue()
    endif()
    get_filename_component(dir "${rel}" DIRECTORY)
    file(STRINGS "${src}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" included "${line}")
      # An include without a folder means the including file's own folder when the file is
      # there, else src/ itself: a file in no layer.
      if(NOT included MATCHES "/")
        if(EXISTS "${src}/${dir}/${included}")
          set(included "${dir}/${included}")
        else()
          string(APPEND problems "\n  ${rel} includes ${included}, which is in no layer")
          continue()
        endif()
      endif()
      _velmora_layer_of("${included}" target)
      if(NOT target IN_LIST allowed_${layer})
        string(APPEND problems "\n  ${rel} includes ${included}")
      endif()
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

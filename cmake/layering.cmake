# The portable core reaches the system only through platform/, the platform's
# interfaces: no file outside the editions' folders (win32/, fltk/, posix/) includes a
# system or toolkit header, or a header of an edition's folder; and neither the core nor the Windows edition uses the C++ streams or
# the filesystem library, which would bring their runtime into the Windows program.
# The folders of src/ are layers, and a file includes headers of its own layer and
# of the layers below it, never of one above. Checked at every configure;
# `cmake -DQUORVAST_LAYERING_ROOT=DIR -P layering.cmake` checks the src/ folder under DIR.
set(QUORVAST_SYSTEM_HEADERS
    "(windows|winuser|winbase|wingdi|shellapi|commdlg|commctrl|shlobj|objbase|shlwapi|ole2|oleauto|dwmapi"
    "|X11/[A-Za-z_]+|unistd|fcntl|spawn|dlfcn|pthread|signal|poll|sys/[a-z_]+)\\.h"
    "|FL/[A-Za-z_]+\\.[hH]|(win32|fltk|posix)/[^\"]*")
string(JOIN "" QUORVAST_SYSTEM_HEADERS ${QUORVAST_SYSTEM_HEADERS})
set(QUORVAST_HEAVY_HEADERS "fstream|filesystem|iostream|sstream|istream|ostream|locale")
set(QUORVAST_TOOLKIT_HEADERS "FL/[A-Za-z_]+\\.[hH]|X11/[A-Za-z_]+\\.h|(fltk|win32)/[^\"]*")

# The layers, top to bottom, by the path below src/ of a file or of a quoted include:
#   layer  path                              what
#   1      app/                              the program's start, which wires the rest
#   2      windows/                          the three windows' logic
#   3      win32/, fltk/, posix/             the editions (only their own: see above)
#   4      command/                          the line: completion, expansion, runs, recall
#   5      platform/*.h                      the platform's interfaces
#   6      values/, settings/                the value types, and the settings file
#   7      text/, version.h                  text helpers, the project's version
set(QUORVAST_LAYERS
    "app/" "windows/" "win32/|fltk/|posix/" "command/" "platform/" "values/|settings/" "text/|[^/]+$")

# Stated exceptions, each "file|header" (regular expressions below src/) with why:
# - the settings read and replace their file through the files' interface, the seam
#   that their tests fail at will; it includes nothing of the project's.
set(QUORVAST_LAYERING_EXCEPTIONS "settings/[^/]+\\.cpp|platform/files\\.h")

# Fails the configure, naming the file and the line, when a file of `files` includes a
# header that `pattern` matches.
function(quorvast_refuse_includes root files pattern what)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${pattern})[>\"]")
    if(hits)
      file(RELATIVE_PATH name "${root}" "${file}")
      message(FATAL_ERROR "${name} includes ${what}: ${hits}")
    endif()
  endforeach()
endfunction()

# The layer of `path` (below src/), 1 at the top, in `result`; 0 when no layer holds it.
function(quorvast_layer_of path result)
  set(layer 0)
  foreach(folders IN LISTS QUORVAST_LAYERS)
    math(EXPR layer "${layer} + 1")
    if(path MATCHES "^(${folders})")
      set(${result} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} 0 PARENT_SCOPE)
endfunction()

# Fails the configure when a file includes a header of a layer above its own, or lies
# in a folder that no layer holds.
function(quorvast_refuse_upward_includes root files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH path "${root}/src" "${file}")
    quorvast_layer_of("${path}" own)
    if(own EQUAL 0)
      message(FATAL_ERROR "src/${path} lies in a folder of no layer (cmake/layering.cmake)")
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
      quorvast_layer_of("${header}" theirs)
      if(theirs EQUAL 0 OR theirs GREATER_EQUAL own)
        continue()
      endif()
      set(excepted FALSE)
      foreach(exception IN LISTS QUORVAST_LAYERING_EXCEPTIONS)
        string(REPLACE "|" ";" exception "${exception}")
        list(GET exception 0 file_pattern)
        list(GET exception 1 header_pattern)
        if(path MATCHES "^${file_pattern}$" AND header MATCHES "^${header_pattern}$")
          set(excepted TRUE)
        endif()
      endforeach()
      if(NOT excepted)
        message(FATAL_ERROR "src/${path} includes a header of a higher layer: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()

function(quorvast_check_layering root)
  set(rescan CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(rescan)
  endif()
  file(GLOB_RECURSE sources ${rescan} "${root}/src/*.h" "${root}/src/*.cpp")
  set(portable ${sources})
  list(FILTER portable EXCLUDE REGEX "/src/(win32|fltk|posix)/")
  quorvast_refuse_includes("${root}" "${portable}" "${QUORVAST_SYSTEM_HEADERS}"
                           "a system header, or one of an edition's folder, outside the editions")
  set(posix ${sources})
  list(FILTER posix INCLUDE REGEX "/src/posix/")
  quorvast_refuse_includes("${root}" "${posix}" "${QUORVAST_TOOLKIT_HEADERS}"
                           "a header of FLTK, X11 or another edition, which plain POSIX code does without")
  set(windows_build ${sources})
  list(FILTER windows_build EXCLUDE REGEX "/src/(fltk|posix)/")
  quorvast_refuse_includes("${root}" "${windows_build}" "${QUORVAST_HEAVY_HEADERS}"
                           "the C++ streams or filesystem library, which the Windows program does without")
  quorvast_refuse_upward_includes("${root}" "${sources}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  quorvast_check_layering("${QUORVAST_LAYERING_ROOT}")
else()
  quorvast_check_layering("${PROJECT_SOURCE_DIR}")
endif()

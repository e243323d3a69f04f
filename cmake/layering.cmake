# The portable core reaches the system only through platform/: no file outside
# platform/<edition>/ includes a system or toolkit header, or a header of an edition's
# own folder; and neither the core nor the Windows edition uses the C++ streams or
# the filesystem library, which would bring their runtime into the Windows program.
# Checked at every configure; `cmake -DQUORVAST_LAYERING_ROOT=DIR -P layering.cmake`
# checks the src/ folder under DIR.
set(QUORVAST_SYSTEM_HEADERS
    "(windows|winuser|winbase|wingdi|shellapi|commdlg|commctrl|shlobj|objbase|shlwapi|ole2|oleauto|dwmapi"
    "|X11/[A-Za-z_]+|unistd|fcntl|spawn|dlfcn|pthread|signal|poll|sys/[a-z_]+)\\.h"
    "|FL/[A-Za-z_]+\\.[hH]|platform/[^/\"]+/[^\"]*")
string(JOIN "" QUORVAST_SYSTEM_HEADERS ${QUORVAST_SYSTEM_HEADERS})
set(QUORVAST_HEAVY_HEADERS "fstream|filesystem|iostream|sstream|istream|ostream|locale")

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

function(quorvast_check_layering root)
  set(rescan CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(rescan)
  endif()
  file(GLOB_RECURSE sources ${rescan} "${root}/src/*.h" "${root}/src/*.cpp")
  set(portable ${sources})
  list(FILTER portable EXCLUDE REGEX "/src/platform/[^/]+/")
  quorvast_refuse_includes("${root}" "${portable}" "${QUORVAST_SYSTEM_HEADERS}"
                           "a system header, or one of an edition of platform/, outside platform/")
  set(windows_build ${sources})
  list(FILTER windows_build EXCLUDE REGEX "/src/platform/(fltk)/")
  quorvast_refuse_includes("${root}" "${windows_build}" "${QUORVAST_HEAVY_HEADERS}"
                           "the C++ streams or filesystem library, which the Windows program does without")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  quorvast_check_layering("${QUORVAST_LAYERING_ROOT}")
else()
  quorvast_check_layering("${PROJECT_SOURCE_DIR}")
endif()

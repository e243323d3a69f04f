# The portable core may reach the system only through platform/: no file outside
# it includes a system or toolkit header. Checked at every configure.
set(QUORVAST_SYSTEM_HEADERS
    "windows|winuser|winbase|wingdi|shellapi|commdlg|commctrl|shlobj|objbase|shlwapi|ole2|oleauto|dwmapi"
    "|FL/[A-Za-z_]+|X11/[A-Za-z_]+|unistd|fcntl|spawn|dlfcn|pthread|signal|poll|sys/[a-z_]+")
string(JOIN "" QUORVAST_SYSTEM_HEADERS ${QUORVAST_SYSTEM_HEADERS})

function(quorvast_check_layering)
  file(GLOB_RECURSE portable CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.cpp")
  list(FILTER portable EXCLUDE REGEX "/src/platform/[^/]+/")
  foreach(file IN LISTS portable)
    file(STRINGS "${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${QUORVAST_SYSTEM_HEADERS})\\.h[>\"]")
    if(hits)
      file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${file}")
      message(FATAL_ERROR "${name} includes a system header outside platform/: ${hits}")
    endif()
  endforeach()
endfunction()
quorvast_check_layering()

# The Windows edition as a zip to unpack into a folder of the user's own: the program,
# its own README for the Windows user (data/windows/README.txt, plain ASCII) and the
# licence, as text files that Windows' own editors read (CRLF).
install(TARGETS quorvast RUNTIME DESTINATION .)

function(quorvast_windows_text source name)
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(output "${CMAKE_BINARY_DIR}/packaging/${name}")
  if(EXISTS "${output}")
    file(READ "${output}" written)
  endif()
  if(NOT written STREQUAL text)
    file(WRITE "${output}" "${text}")
  endif()
  install(FILES "${output}" DESTINATION .)
endfunction()
quorvast_windows_text("${QUORVAST_DATA}/windows/README.txt" README.txt)
quorvast_windows_text("${PROJECT_SOURCE_DIR}/LICENSE" LICENSE.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QUORVAST_DATA}/windows/README.txt"
                                                               "${PROJECT_SOURCE_DIR}/LICENSE")

set(CPACK_GENERATOR ZIP)
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/reproducible-zip.cmake")
set(CPACK_PACKAGE_FILE_NAME "quorvast-${PROJECT_VERSION}-win32")

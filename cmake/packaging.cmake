# What `make install` puts where, and the package that `make package` makes of each
# edition: the Linux program as a Debian package, the Windows program as a zip.
set(QUORVAST_DATA "${PROJECT_SOURCE_DIR}/data")
set(CPACK_PACKAGE_NAME quorvast)
set(CPACK_PACKAGE_VENDOR "The Quorvast developers")
set(CPACK_PACKAGE_CONTACT "The Quorvast developers <quorvast@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-line run box for the desktop")
# The software centres' name for the box (AppStream's reverse-DNS id), and its home.
set(QUORVAST_APPSTREAM_ID org.example.quorvast)
set(QUORVAST_HOMEPAGE "https://quorvast.example.org")

# The same commit packs to the same bytes wherever it is built (cmake/cpack-options.cmake.in).
configure_file(cmake/cpack-options.cmake.in "${CMAKE_BINARY_DIR}/cpack-options.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/cpack-options.cmake")

if(WIN32)
  include(cmake/packaging-windows.cmake)
else()
  include(cmake/packaging-debian.cmake)
endif()
include(CPack)

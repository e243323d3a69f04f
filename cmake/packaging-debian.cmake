# The Linux edition: the program, its desktop entry, icon and manual page, installed
# under the prefix (make install) and packaged for Debian with CPack's DEB generator.
include(GNUInstallDirs)
install(TARGETS quorvast RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The desktop entry and the AppStream metadata with their words in every language of po/.
set(po "${PROJECT_SOURCE_DIR}/po")
set(po_files)
foreach(lang IN LISTS QUORVAST_LANGUAGES)
  list(APPEND po_files "${po}/${lang}.po")
  install(FILES "${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/quorvast.mo"
          DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES")
endforeach()
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/quorvast.desktop"
                   COMMAND "${QUORVAST_MSGFMT}" --desktop --template "${QUORVAST_DATA}/quorvast.desktop" -d "${po}" -o
                           "${CMAKE_BINARY_DIR}/packaging/quorvast.desktop"
                   DEPENDS "${QUORVAST_DATA}/quorvast.desktop" ${po_files} "${po}/LINGUAS" VERBATIM)
install(FILES "${CMAKE_BINARY_DIR}/packaging/quorvast.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${QUORVAST_DATA}/icons/quorvast-48.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps"
        RENAME quorvast.png)
install(FILES "${QUORVAST_DATA}/icons/quorvast.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
# What software centres list: the desktop entry's summary, description, screenshots and
# releases (AppStream).
set(metainfo "${CMAKE_BINARY_DIR}/packaging/${QUORVAST_APPSTREAM_ID}.metainfo.xml")
configure_file("${QUORVAST_DATA}/quorvast.metainfo.xml.in" "${CMAKE_BINARY_DIR}/packaging/english/${QUORVAST_APPSTREAM_ID}.metainfo.xml"
               @ONLY)
add_custom_command(OUTPUT "${metainfo}"
                   COMMAND "${QUORVAST_MSGFMT}" --xml --template "${CMAKE_BINARY_DIR}/packaging/english/${QUORVAST_APPSTREAM_ID}.metainfo.xml"
                           -d "${po}" -o "${metainfo}"
                   DEPENDS "${CMAKE_BINARY_DIR}/packaging/english/${QUORVAST_APPSTREAM_ID}.metainfo.xml" ${po_files} "${po}/LINGUAS"
                   VERBATIM)
add_custom_target(quorvast_translated_data ALL DEPENDS "${CMAKE_BINARY_DIR}/packaging/quorvast.desktop" "${metainfo}")
install(FILES "${CMAKE_BINARY_DIR}/packaging/${QUORVAST_APPSTREAM_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The licence in Debian's copyright format, its text taken from LICENSE.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${license}")
set(copyright "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n\n" "" license "${license}")
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license " ${license}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
set(docs "${CMAKE_BINARY_DIR}/packaging")
configure_file("${QUORVAST_DATA}/copyright.in" "${docs}/copyright" @ONLY)
configure_file("${QUORVAST_DATA}/changelog.in" "${docs}/changelog" @ONLY)
configure_file("${QUORVAST_DATA}/quorvast.1" "${docs}/quorvast.1" COPYONLY)

# The manual page and the changelog go compressed, as Debian has them: gzip -9, no time stamp.
foreach(doc quorvast.1 changelog)
  add_custom_command(OUTPUT "${docs}/${doc}.gz" COMMAND gzip -9nkf "${docs}/${doc}" DEPENDS "${docs}/${doc}"
                     VERBATIM)
endforeach()
add_custom_target(quorvast_docs ALL DEPENDS "${docs}/quorvast.1.gz" "${docs}/changelog.gz")
install(FILES "${docs}/quorvast.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${docs}/copyright" "${docs}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files, folders and addresses open with xdg-open; programs start without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_PACKAGE_DESCRIPTION "A small borderless box sits on the screen: type something to open (a program,
a document, a folder or an address) with arguments after a space, and press
Enter. The line is run, recorded in a history window, and the box clears for
the next one. A right click opens the box's menu: the history, moving the box,
its colours, About and Exit. The box keeps its position and colours between
runs.")

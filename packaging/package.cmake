# `cpack -G DEB` in a build folder: tolvane-editor_VERSION_amd64.deb with both programs, the launcher entry, the
# icon, the manual pages and the files Debian asks of every package. Its Depends are worked out from the
# programs' libraries by dpkg-shlibdeps (dpkg-dev).
include(GNUInstallDirs)
find_program(TOLVANE_GZIP gzip REQUIRED)

# Manual pages and the change log are installed compressed, as Debian's policy asks (-n: no name or time stamp,
# so the same page always gives the same bytes).
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(compressed_docs)
foreach(source tolvane-editor.1 tolvane-cli.1 changelog)
  set(output ${CMAKE_BINARY_DIR}/packaging/${source}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                     COMMAND ${TOLVANE_GZIP} -9nc ${packaging_dir}/${source} > ${output}
                     DEPENDS ${packaging_dir}/${source} VERBATIM)
  list(APPEND compressed_docs ${output})
endforeach()
add_custom_target(tolvane_packaging_docs ALL DEPENDS ${compressed_docs})

install(FILES ${CMAKE_BINARY_DIR}/packaging/tolvane-editor.1.gz ${CMAKE_BINARY_DIR}/packaging/tolvane-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tolvane-editor)
install(FILES ${packaging_dir}/copyright DESTINATION ${package_doc_dir})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${package_doc_dir})

set(CPACK_PACKAGE_NAME tolvane-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tolvane Editor team")
set(CPACK_PACKAGE_CONTACT "Tolvane Editor team <maintainers@users.noreply.c-seed-c4bc94c1.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "room editor for Tolvane cartridge images")
# One string (not a list of them), lines below 80 characters as Debian's control files ask.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A desktop editor for the rooms of the game Tolvane: it opens the game's\n"
       "cartridge image, shows the rooms with the game's own graphics, lets the\n"
       "user paint tiles and objects, manage rooms and levels, and writes the\n"
       "changes back into the image, with a backup and a rollback journal.\n"
       "\n"
       "The package also holds tolvane-cli, which prints room data, renders\n"
       "sheets, rooms and levels to PNG, exchanges levels with the Tiled map\n"
       "editor, makes and applies patches, and writes a demo image.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
include(CPack)

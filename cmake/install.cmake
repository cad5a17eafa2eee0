# Installation under the prefix, in the usual places: the executables in
# bin/, the resource modules and the help pages in share/tarnwick/, the
# desktop entry, the icons and the file types where the desktop looks for
# them. The game finds its data from its own folder (src/app/game_data_folder.h):
# the relative path from bin/ to share/tarnwick/ is compiled in, so a prefix
# can be moved whole.
include(GNUInstallDirs)
set(TARNWICK_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tarnwick)
file(RELATIVE_PATH tarnwick_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tarnwick)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/app/game_data_folder.cpp PROPERTIES
  COMPILE_DEFINITIONS "TARNWICK_INSTALLED_DATA=\"${tarnwick_data_from_bin}\";TARNWICK_BUILD_DIR=\"${CMAKE_BINARY_DIR}\";TARNWICK_SOURCE_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}\"")

install(TARGETS tarnwick-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tarnwick)
  install(TARGETS tarnwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/resources/tarnex32.exe ${CMAKE_CURRENT_SOURCE_DIR}/resources/tximgs32.dll
        DESTINATION ${TARNWICK_INSTALL_DATADIR}/resources)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/docs/ DESTINATION ${TARNWICK_INSTALL_DATADIR}/docs)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/tarnwick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/tarnwick.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The installed copy, run from a scratch prefix: its render must draw the same
# picture as the build's (so it found the installed art, not the source tree),
# and its desktop entry and file types must be well formed.
if(TARNWICK_TESTS)
  add_test(NAME Install.InstalledCopyFindsItsDataAndDesktopFiles
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
            -DBINDIR=${CMAKE_INSTALL_BINDIR}
            -DDATADIR=${CMAKE_INSTALL_DATADIR} -DTOOL=$<TARGET_FILE:tarnwick-tool>
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/install_test.cmake)
endif()

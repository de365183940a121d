# What `cmake --install` puts where (GNUInstallDirs) and the man pages built
# with scdoc. The Debian packages (debian/) install the same tree, with the
# programs in games/.

find_program(SCDOC scdoc REQUIRED)
set(VELMORA_MAN_PAGES velmora velmora-sim velmora-check)
set(man_outputs)
foreach(page ${VELMORA_MAN_PAGES})
    set(source ${CMAKE_SOURCE_DIR}/data/man/${page}.6.scd)
    set(output ${CMAKE_BINARY_DIR}/man/${page}.6)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${SCDOC} < ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Man page ${page}(6)"
        VERBATIM)
    list(APPEND man_outputs ${output})
endforeach()
add_custom_target(velmora_man_pages ALL DEPENDS ${man_outputs})

set(programs velmora-sim velmora-check)
if(TARGET velmora)
    list(APPEND programs velmora)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenarios/ DESTINATION ${VELMORA_INSTALL_SCENARIOS_DIR})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# One reverse-DNS id names the desktop entry, the AppStream metainfo, the
# icon and the scenario file type's definition.
set(VELMORA_APPSTREAM_ID io.github.velmora.Velmora)
install(FILES ${CMAKE_SOURCE_DIR}/data/${VELMORA_APPSTREAM_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${VELMORA_APPSTREAM_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${VELMORA_APPSTREAM_ID}.xml)
# The screenshot is named only when a publisher gives the web address where
# data/screenshots/title.png is served: no address, no screenshot element.
set(VELMORA_SCREENSHOT_URL "" CACHE STRING
    "Web address of data/screenshots/title.png named in the AppStream metainfo (none when empty)")
set(VELMORA_APPSTREAM_SCREENSHOTS "")
if(VELMORA_SCREENSHOT_URL)
    string(CONCAT VELMORA_APPSTREAM_SCREENSHOTS
        "  <screenshots>\n"
        "    <screenshot type=\"default\">\n"
        "      <caption>The title screen</caption>\n"
        "      <image>${VELMORA_SCREENSHOT_URL}</image>\n"
        "    </screenshot>\n"
        "  </screenshots>")
endif()
set(metainfo ${CMAKE_BINARY_DIR}/${VELMORA_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/${VELMORA_APPSTREAM_ID}.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${VELMORA_APPSTREAM_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${size}/${VELMORA_APPSTREAM_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

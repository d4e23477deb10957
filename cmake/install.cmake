# What `cmake --install` puts into the prefix: the two programs (their translations and help are
# resources inside them) and zov-cli's player module, the launcher, the icon, the AppStream data, the manual pages, the
# bash completion, and the copyright file and change log.
#
# The manual page zov-cli(1) and the completion are made by zov-cli itself from its command
# table (the hidden options --help-man and --help-completion), the same table `--help` is made
# from. The PNG icons are rendered from the SVG with rsvg-convert (librsvg2-bin).
include(GNUInstallDirs)

set(ZOV_DATA_DIR ${PROJECT_BINARY_DIR}/data)
set(ZOV_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
set(ZOV_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ZOV_TOFILE ${PROJECT_SOURCE_DIR}/cmake/tofile.cmake)
find_program(ZOV_GZIP gzip REQUIRED)
find_program(ZOV_RSVG_CONVERT rsvg-convert)

# The date of this version: the last commit's, so that the same sources give the same files.
execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE zov_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE zov_git_result ERROR_QUIET)
if(zov_git_result EQUAL 0 AND zov_commit_time)
    set(ENV{SOURCE_DATE_EPOCH} ${zov_commit_time})
endif()
string(TIMESTAMP ZOV_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP ZOV_RELEASE_DAY "%a, %d %b %Y %H:%M:%S +0000" UTC)
# The package's maintainer. The project has no mail address of its own: the default names one
# under the reserved top-level domain .invalid, which can never be delivered to anybody, so
# that the field has the form Debian asks for without pointing at a real mailbox. A
# distribution's build gives its own.
set(ZOV_MAINTAINER "The ZOV developers <maintainers@zov.invalid>"
    CACHE STRING "The maintainer named in the Debian package and its change log")

configure_file(${ZOV_RESOURCES}/metainfo/io.sourceforge.zov.metainfo.xml.in
               ${ZOV_DATA_DIR}/io.sourceforge.zov.metainfo.xml @ONLY)
configure_file(${ZOV_RESOURCES}/man/zov.1.in ${ZOV_DATA_DIR}/zov.1 @ONLY)
# Written only when it changes, so that the compressed copy is made again only then.
file(CONFIGURE OUTPUT ${ZOV_DATA_DIR}/changelog
     CONTENT "zov (${PROJECT_VERSION}) unstable; urgency=medium\n\n  * Version ${PROJECT_VERSION}.\n\n -- ${ZOV_MAINTAINER}  ${ZOV_RELEASE_DAY}\n")

set(zov_data_files ${ZOV_DATA_DIR}/zov.1.gz ${ZOV_DATA_DIR}/zov-cli.1.gz
                   ${ZOV_DATA_DIR}/zov-cli.bash ${ZOV_DATA_DIR}/changelog.gz)
add_custom_command(OUTPUT ${ZOV_DATA_DIR}/zov-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:zov-cli> -DARGUMENT=--help-man
            -DOUTPUT=${ZOV_DATA_DIR}/zov-cli.1.gz -DGZIP=${ZOV_GZIP} -P ${ZOV_TOFILE}
    DEPENDS zov-cli ${ZOV_TOFILE}
    COMMENT "Making the manual page zov-cli(1)" VERBATIM)
add_custom_command(OUTPUT ${ZOV_DATA_DIR}/zov-cli.bash
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:zov-cli> -DARGUMENT=--help-completion
            -DOUTPUT=${ZOV_DATA_DIR}/zov-cli.bash -P ${ZOV_TOFILE}
    DEPENDS zov-cli ${ZOV_TOFILE}
    COMMENT "Making the bash completion of zov-cli" VERBATIM)
foreach(page zov.1 changelog)
    add_custom_command(OUTPUT ${ZOV_DATA_DIR}/${page}.gz
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=cat -DARGUMENT=${ZOV_DATA_DIR}/${page}
                -DOUTPUT=${ZOV_DATA_DIR}/${page}.gz -DGZIP=${ZOV_GZIP} -P ${ZOV_TOFILE}
        DEPENDS ${ZOV_DATA_DIR}/${page} ${ZOV_TOFILE} VERBATIM)
endforeach()

if(ZOV_RSVG_CONVERT)
    foreach(size IN LISTS ZOV_ICON_SIZES)
        set(png ${ZOV_DATA_DIR}/icons/${size}x${size}/zov.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOV_DATA_DIR}/icons/${size}x${size}
            COMMAND ${ZOV_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                    ${ZOV_RESOURCES}/icons/zov.svg
            DEPENDS ${ZOV_RESOURCES}/icons/zov.svg VERBATIM)
        list(APPEND zov_data_files ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
else()
    message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): only the SVG icon is installed")
endif()
add_custom_target(zov_install_data ALL DEPENDS ${zov_data_files})

install(TARGETS zov zov-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zov-mpris LIBRARY DESTINATION ${ZOV_MODULE_INSTALL_DIR})
install(FILES ${ZOV_RESOURCES}/desktop/zov.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZOV_RESOURCES}/icons/zov.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ZOV_DATA_DIR}/io.sourceforge.zov.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZOV_DATA_DIR}/zov.1.gz ${ZOV_DATA_DIR}/zov-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZOV_DATA_DIR}/zov-cli.bash RENAME zov-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# The README is also the program's home page (the Help menu's "Homepage" and the about box).
install(FILES ${ZOV_RESOURCES}/debian/copyright ${ZOV_DATA_DIR}/changelog.gz
              ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${ZOV_RESOURCES}/debian/lintian-overrides RENAME zov
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

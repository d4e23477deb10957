# Run by CPack on the staged files before it packs them: the programs lose the sections a
# stripped binary still carries and nothing reads (.comment, .note), as Debian's own packages do;
# so does the player module.
find_program(ZOV_STRIP strip REQUIRED)
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/lib/*.so")
foreach(program IN LISTS programs)
    execute_process(COMMAND ${ZOV_STRIP} --remove-section=.comment --remove-section=.note
                            ${program} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip ${program} failed")
    endif()
endforeach()

# Runs PROGRAM with the argument ARGUMENT and keeps its standard output in OUTPUT, compressed
# with gzip -9n (no name, no time stamp) when GZIP is set. Fails when the program fails.
#   cmake -DPROGRAM=... -DARGUMENT=... -DOUTPUT=... [-DGZIP=gzip] -P tofile.cmake
if(ARGUMENT)
    set(command ${PROGRAM} ${ARGUMENT})
else()
    set(command ${PROGRAM})
endif()
if(GZIP)
    execute_process(COMMAND ${command} COMMAND ${GZIP} -9n OUTPUT_FILE ${OUTPUT}
                    RESULTS_VARIABLE results)
else()
    execute_process(COMMAND ${command} OUTPUT_FILE ${OUTPUT} RESULTS_VARIABLE results)
endif()
foreach(result IN LISTS results)
    if(NOT result EQUAL 0)
        file(REMOVE ${OUTPUT})
        message(FATAL_ERROR "${command} failed: ${results}")
    endif()
endforeach()

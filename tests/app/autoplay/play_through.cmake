# `lifesim autoplay --activities 8` on the game's own scenes: exit 0, and a line per activity
# saying it was won, in order. Cash is paid by the levels that complete through their activity
# (the quiz wins through the win panel alone), so only its form is checked.
execute_process(COMMAND ${LIFESIM} autoplay --activities 8 --fail-on-error-log
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "lifesim autoplay exited with ${code}\n${out}\n${err}")
endif()
foreach(i RANGE 0 7)
    math(EXPR n "${i} + 1")
    if(NOT out MATCHES "\\] ${n}/8  #${i} [A-Za-z]+ +won +[0-9.]+ s  cash [0-9]+\n")
        message(FATAL_ERROR "no line for activity #${i} won:\n${out}")
    endif()
endforeach()
if(NOT out MATCHES "8 of 8 activities played: 8 won, 0 skipped, 0 failed, 0 gave up")
    message(FATAL_ERROR "no summary of 8 won:\n${out}")
endif()

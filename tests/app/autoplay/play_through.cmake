# `lifesim autoplay` on the game's own scenes: the whole game — the eight activities of the main
# sequence, then the bonus zoo through the last one's win panel. Exit 0, and a line per activity
# saying it was won, in order. Cash is paid by the levels that complete through their activity
# (the quiz wins through the win panel alone), so only its form is checked.
execute_process(COMMAND ${LIFESIM} autoplay --fail-on-error-log
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "lifesim autoplay exited with ${code}\n${out}\n${err}")
endif()
foreach(i RANGE 0 8)
    math(EXPR n "${i} + 1")
    if(NOT out MATCHES "\\] ${n}/9  #${i} [A-Za-z]+ +won +[0-9.]+ s  cash [0-9]+\n")
        message(FATAL_ERROR "no line for activity #${i} won:\n${out}")
    endif()
endforeach()
if(NOT out MATCHES "9 of 9 activities played: 9 won, 0 skipped, 0 failed, 0 gave up")
    message(FATAL_ERROR "no summary of 9 won:\n${out}")
endif()

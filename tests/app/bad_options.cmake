# Options the command line refuses: each a clear message and exit code 2 (1 for prefs), never a
# wrapped value or a message about another word. Run with -DLIFESIM=... -DWORK=<a scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/a-file "not a folder")
file(WRITE ${WORK}/huge-number.json "{\"screen\": {\"width\": 1e999}}")

# Each row: exit code | expected text on stderr (or stdout) | arguments (','-separated).
set(rows
    "2|--seed: expected a whole number from 0 to 18446744073709551615, found \"-1\"|--seed,-1,prefs,list"
    "2|--seed: expected a whole number from 0 to 18446744073709551615, found \"18446744073709551616\"|--seed,18446744073709551616,prefs,list"
    "2|--data-dir: an empty value|--data-dir=,prefs,list"
    "1|prefs: the data directory ${WORK}/a-file is a file, not a folder|--data-dir,${WORK}/a-file,prefs,list"
    "1|huge-number.json:1:26: number overflow parsing '1e999'|--settings,${WORK}/huge-number.json,check"
)
foreach(row IN LISTS rows)
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 expectedCode)
    list(GET parts 1 expectedText)
    list(GET parts 2 args)
    string(REPLACE "," ";" args "${args}")
    execute_process(COMMAND ${LIFESIM} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT code EQUAL expectedCode)
        message(FATAL_ERROR "lifesim ${args}: exit ${code}, expected ${expectedCode}\n${out}\n${err}")
    endif()
    string(FIND "${err}${out}" "${expectedText}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "lifesim ${args}: no \"${expectedText}\" in\n${out}\n${err}")
    endif()
endforeach()

# The include-order check over a small tree holding one include of each kind it must refuse:
# it exits 1 with exactly the expected report (file, line, both folders).
#   cmake -DPYTHON=... -DSCRIPT=tests/include_order.py -DTREE=tests/fixtures/include_order -P this
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${TREE} OUTPUT_VARIABLE report RESULT_VARIABLE rc)
file(READ ${TREE}/expected.txt expected)
if(NOT rc EQUAL 1 OR NOT report STREQUAL expected)
    message(FATAL_ERROR "exit ${rc} (expected 1); report:\n${report}\nexpected:\n${expected}")
endif()

# Fails when a parameterised case of PROGRAM prints its parameter as a byte dump (gtest's
# answer for a type it cannot print): in a failure or a ctest listing that says nothing.
# A PrintTo beside the parameter's type gives it words.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests exited with ${rc}: ${err}")
endif()
string(REGEX MATCHALL "[^\n]*-byte object <[^\n]*" dumps "${out}")
if(dumps)
    list(JOIN dumps "\n" lines)
    message(FATAL_ERROR "parameters printed as bytes (give their type a PrintTo):\n${lines}")
endif()

# Two lists may share a row word for word (it is imported once); a NID named apart in two
# lists is refused. -DPYTHON=<python3> -DTOOL=<make_module_tables.py> -DDIR=<lists> -DOUT=<folder>
execute_process(COMMAND ${PYTHON} ${TOOL} --imports ${DIR}/first.csv --imports ${DIR}/second.csv
                        --module-name Probe --asm ${OUT}/shared.S --names ${OUT}/shared.csv
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Lists sharing a row were refused: ${errors}")
endif()
file(STRINGS ${OUT}/shared.csv rows REGEX "0xF475845D")
list(LENGTH rows count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "The shared row was named ${count} times: ${rows}")
endif()
file(STRINGS ${OUT}/shared.csv rows REGEX "0x278C0DF5")
list(LENGTH rows count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "The second list's own row is missing")
endif()
execute_process(COMMAND ${PYTHON} ${TOOL} --imports ${DIR}/first.csv --imports ${DIR}/conflicting.csv
                        --module-name Probe --asm ${OUT}/conflict.S
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "conflicting.csv:2: ")
  message(FATAL_ERROR "A NID named apart in two lists was not refused: ${errors}")
endif()

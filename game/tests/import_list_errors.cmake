# Every list in LISTS must be refused by the module-table tool with a message naming it.
# -DPYTHON=<python3> -DTOOL=<make_module_tables.py> -DLISTS=<a|b|...> -DOUT=<folder>
string(REPLACE "|" ";" lists "${LISTS}")
foreach(list_file IN LISTS lists)
  execute_process(COMMAND ${PYTHON} ${TOOL} --imports ${list_file} --module-name Probe
                          --asm ${OUT}/probe.S --names ${OUT}/probe.csv
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  get_filename_component(name ${list_file} NAME)
  if(result EQUAL 0 OR NOT errors MATCHES "${name}:[0-9]+: ")
    message(FATAL_ERROR "${name} was not refused: ${errors}")
  endif()
endforeach()

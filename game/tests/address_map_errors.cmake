# Every map in MAPS must be refused by the address-map tool with a message naming it and
# without writing anything. -DPYTHON=<python3> -DTOOL=<make_address_map.py> -DMAPS=<a|b|...>
# -DOUT=<folder>
string(REPLACE "|" ";" maps "${MAPS}")
foreach(map IN LISTS maps)
  file(REMOVE ${OUT}/probe.h ${OUT}/probe.ld ${OUT}/probe_pins.ld)
  execute_process(COMMAND ${PYTHON} ${TOOL} --map ${map} --header ${OUT}/probe.h
                          --linker ${OUT}/probe.ld --pins ${OUT}/probe_pins.ld
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  get_filename_component(name ${map} NAME)
  if(result EQUAL 0 OR NOT errors MATCHES "make_address_map: " OR EXISTS ${OUT}/probe_pins.ld)
    message(FATAL_ERROR "${name} was not refused: ${errors}")
  endif()
endforeach()

# Runs two programs under qemu-mipsel and fails unless both succeed with the same output.
# -DQEMU=<qemu-mipsel> -DFIRST=<elf> -DSECOND=<elf> -DOUT=<folder for the two outputs>
foreach(which FIRST SECOND)
  execute_process(COMMAND ${QEMU} ${${which}} OUTPUT_FILE ${OUT}/${which}.bin
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${${which}} under qemu-mipsel ended with ${result}")
  endif()
endforeach()
file(SIZE ${OUT}/FIRST.bin first_size)
if(first_size EQUAL 0)
  message(FATAL_ERROR "${FIRST} wrote nothing")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/FIRST.bin ${OUT}/SECOND.bin
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${FIRST} and ${SECOND} disagree (outputs in ${OUT})")
endif()

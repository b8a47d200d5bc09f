# The executable's link refuses data that lands on a pinned table just past the import stubs,
# naming the pin: the battle camera's tracking rows and the arena boxes. The pins' own lines
# of the generated fragment; data objects of the sizes that reach them.
# -DCC=<guest gcc> -DSCRIPT=<talvok7main.ld> -DADDRESSES=<guest address folder> -DOUT=<folder>
set(folder ${OUT}/data_pin_errors)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder}/pins)
file(STRINGS ${ADDRESSES}/talvok_guest_pins.ld fragment)

# The fragment's three lines of each named pin, written as the pins file.
function(pins_file)
  set(lines "")
  foreach(name IN LISTS ARGN)
    foreach(line IN LISTS fragment)
      string(FIND "${line}" "${name}" found)
      if(NOT found EQUAL -1)
        string(APPEND lines "${line}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${folder}/pins/talvok_guest_pins.ld "${lines}")
endfunction()

# `bytes` in `section`, assembled into `object`.
function(space_object object section flags bytes)
  file(WRITE ${folder}/${object}.s ".section ${section},\"${flags}\"\n.globl ${object}\n${object}:\n.space ${bytes}\n")
  execute_process(COMMAND ${CC} -c ${folder}/${object}.s -o ${folder}/${object}.o
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "assembling ${object}: ${errors}")
  endif()
endfunction()

space_object(_start .text.start ax 16)
space_object(PadUpdate .pinned_text.PAD_UPDATE ax 16)
space_object(CamTrackTable .bss.pin.CAM_TRACK_TABLE aw 840)
space_object(StgArenaBoxes .bss.pin.ARENA_BOXES aw 744)
# From the import stubs, 0x3BA4 bytes reach the tracking rows and 0x5AD0 the arena boxes.
space_object(small_data .data.small aw 0x100)
space_object(data_to_rows .data.to_rows aw 0x4000)
space_object(data_to_boxes .data.to_boxes aw 0x6000)

# name|pins in the fragment|data|the link's message (empty: the link succeeds).
set(cases
    "rows|CAM_TRACK_TABLE;ARENA_BOXES|data_to_rows|the image runs into the pin CAM_TRACK_TABLE"
    "boxes|ARENA_BOXES|data_to_boxes|the image runs into the pin ARENA_BOXES"
    "fits|CAM_TRACK_TABLE;ARENA_BOXES|small_data|")
foreach(case IN LISTS cases)
  string(REGEX REPLACE "^([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$" "\\1" name "${case}")
  string(REGEX REPLACE "^([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$" "\\2" pins "${case}")
  string(REGEX REPLACE "^([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$" "\\3" data "${case}")
  string(REGEX REPLACE "^([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$" "\\4" message "${case}")
  pins_file(${pins})
  set(inputs ${folder}/_start.o ${folder}/PadUpdate.o ${folder}/${data}.o)
  foreach(pin IN LISTS pins)
    if(pin STREQUAL "CAM_TRACK_TABLE")
      list(APPEND inputs ${folder}/CamTrackTable.o)
    else()
      list(APPEND inputs ${folder}/StgArenaBoxes.o)
    endif()
  endforeach()
  execute_process(COMMAND ${CC} -nostdlib -static -Wl,-L,${folder}/pins -Wl,-L,${ADDRESSES}
                          -Wl,-T,${SCRIPT} ${inputs} -o ${folder}/${name}.elf
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(message STREQUAL "")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${name}: the fitting link failed: ${errors}")
    endif()
  else()
    string(FIND "${errors}" "${message}" found)
    if(result EQUAL 0 OR found EQUAL -1)
      message(FATAL_ERROR "${name}: the link did not stop with \"${message}\": ${errors}")
    endif()
  endif()
endforeach()

# The executable's link refuses code that runs past a pinned function's address, naming the
# pin: too much start code and SDK before the memory copy, too much game code before the
# fighter creation, a pinned entry longer than the room before the next pin, and more game
# code than the room behind SeqInit. -DCC=<guest gcc> -DAR=<guest ar> -DSCRIPT=<talvok7main.ld>
# -DADDRESSES=<guest address folder> -DOUT=<folder>
set(folder ${OUT}/code_pin_errors)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder}/pins)
# No pinned records: the test's code alone.
file(WRITE ${folder}/pins/talvok_guest_pins.ld "")

# Code of `bytes` in `section`, assembled into `object`.
function(code_object object section bytes)
  file(WRITE ${folder}/${object}.s
       ".section ${section},\"ax\",@progbits\n.globl ${object}\n${object}:\n.space ${bytes}\n")
  execute_process(COMMAND ${CC} -c ${folder}/${object}.s -o ${folder}/${object}.o
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "assembling ${object}: ${errors}")
  endif()
endfunction()

code_object(_start .text.start 16)
code_object(memcpy .pinned_text.SDK_MEMCPY 16)
code_object(PadUpdate .pinned_text.PAD_UPDATE 16)
code_object(sdk_code .text.sdk_code 0xE000)
code_object(core_code .text.core_code 0x12400)
code_object(game_code .text.game_code 0xA9000)
code_object(create_fighter .pinned_text.CREATE_FIGHTER 158549)
code_object(fighter_input_from_pad .pinned_text.PAD_ROUTINE 2129)
code_object(ChrReadPadButtons .pinned_text.CHR_READ_PAD_BUTTONS 129365)
# Each pinned entry one byte past its room.
code_object(build_resource_path .pinned_text.FIGHTER_MODEL_LOAD 11321)
code_object(GdAiLevel .pinned_text.GD_AI_LEVEL 161349)
code_object(SeqRunFrame .pinned_text.SEQ_RUN_FRAME 1424)
code_object(SeqFetch2 .pinned_text.SEQ_FETCH2 812)
code_object(SeqFetch1 .pinned_text.SEQ_FETCH1 1152)
code_object(SeqInit .pinned_text.SEQ_INIT 0xA9000)
execute_process(COMMAND ${AR} rcs ${folder}/libtalvok_sdk.a ${folder}/memcpy.o)
execute_process(COMMAND ${AR} rcs ${folder}/libtalvok_game_core.a ${folder}/core_code.o)

# The start, the SDK as an archive (its members taken whole) and PadUpdate; each case adds
# code that cannot fit: name|the code (an SDK member or game code)|the link's message.
set(start ${folder}/_start.o ${folder}/PadUpdate.o)
set(sdk -Wl,--whole-archive ${folder}/libtalvok_sdk.a -Wl,--no-whole-archive)
set(cases
    "SDK|${folder}/sdk_code.o|run past the memory copy's fixed address (SDK_MEMCPY)"
    "core|-Wl,--whole-archive,${folder}/libtalvok_game_core.a,--no-whole-archive|runs past create_fighter's fixed address (CREATE_FIGHTER)"
    "create|${folder}/create_fighter.o|the code behind create_fighter runs into the pin PAD_ROUTINE"
    "input|${folder}/fighter_input_from_pad.o|fighter_input_from_pad runs into the pin CHR_READ_PAD_BUTTONS"
    "read_pad|${folder}/ChrReadPadButtons.o|the code behind ChrReadPadButtons runs past build_resource_path's fixed address (FIGHTER_MODEL_LOAD)"
    "game|${folder}/game_code.o|SeqInit and the rest of the game code run into the pin PAD_UPDATE"
    "resource_path|${folder}/build_resource_path.o|build_resource_path runs into the pin GD_AI_LEVEL"
    "ai_level|${folder}/GdAiLevel.o|GdAiLevel and the code behind it run into the pin SEQ_RUN_FRAME"
    "run_frame|${folder}/SeqRunFrame.o|SeqRunFrame runs into the pin SEQ_FETCH2"
    "fetch2|${folder}/SeqFetch2.o|SeqFetch2 runs into the pin SEQ_FETCH1"
    "fetch1|${folder}/SeqFetch1.o|SeqFetch1 runs into the pin SEQ_INIT"
    "init|${folder}/SeqInit.o|SeqInit and the rest of the game code run into the pin PAD_UPDATE")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 extra)
  list(GET fields 2 message)
  set(inputs ${start} ${sdk})
  if(name STREQUAL "SDK")
    # A second SDK archive member of 56 KiB.
    execute_process(COMMAND ${AR} rcs ${folder}/libtalvok_sdk.a ${extra})
  else()
    list(APPEND inputs ${extra})
  endif()
  execute_process(COMMAND ${CC} -nostdlib -static -Wl,-L,${folder}/pins -Wl,-L,${ADDRESSES}
                          -Wl,-T,${SCRIPT} ${inputs} -o ${folder}/${name}.elf
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  string(FIND "${errors}" "${message}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    message(FATAL_ERROR "${name}: the link did not stop with \"${message}\": ${errors}")
  endif()
  if(name STREQUAL "SDK")
    execute_process(COMMAND ${AR} d ${folder}/libtalvok_sdk.a sdk_code.o)
  endif()
endforeach()

# With the code fitting, the same link succeeds.
execute_process(COMMAND ${CC} -nostdlib -static -Wl,-L,${folder}/pins -Wl,-L,${ADDRESSES}
                        -Wl,-T,${SCRIPT} ${start} ${sdk} -o ${folder}/fits.elf
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fitting link failed: ${errors}")
endif()

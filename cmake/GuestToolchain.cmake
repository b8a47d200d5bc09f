# The guest toolchain: Debian's MIPS cross compiler in the PSP's calling convention (EABI,
# MIPS II, single-precision FPU), run through custom commands.
#
# talvok_add_guest_library(<name> SOURCES <files>... [INCLUDE_DIRECTORIES <dirs>...]
#                          [COMPILE_OPTIONS <flags>...] [LIBRARIES <guest libraries>...])
#   Compiles .c, .cpp and .S files and archives them into
#   ${CMAKE_CURRENT_BINARY_DIR}/lib<name>.a (custom target <name>). Include directories are
#   passed on to whoever lists the library in LIBRARIES.
#
# talvok_add_guest_executable(<name> SOURCES <files>... LINKER_SCRIPT <ld> OUTPUT <elf>
#                             MODULE_NAME <text> IMPORTS <import lists>... [MAIN <function>]
#                             [NAMES_FILE <csv>] [INCLUDE_DIRECTORIES ...] [LIBRARIES ...]
#                             [OBJECTS <guest objects compiled elsewhere>...])
#   A PSP-style executable: ELF type 2, one PT_LOAD, section headers, symbols and the
#   relocations of --emit-relocs kept, no build id, the same bytes from the same sources in
#   any build folder. The SDK's start code calls MAIN (default module_main) with a0/a1 of
#   the first thread. The import lists (module,NID,name per line) give the import entries,
#   NID tables and stubs (one 8-byte stub per import, labelled with the function's name) and,
#   with NAMES_FILE, the host's function-name file. The link has no libgcc: a call of a
#   compiler helper that talvok_sdk does not provide fails the link. Custom target <name>.
#
# talvok_add_guest_test_program(<name> SOURCES <files>... [IMPORTS <list>]
#                               [LINUX_SOURCES <files>...] [LINKER_SCRIPT <ld>]
#                               [INCLUDE_DIRECTORIES <dirs>...] [LIBRARIES <guest libraries>...]
#                               [PSP_ONLY] [UNIT_FILES <count>])
#   The same program built twice with the same objects, custom target <name> (the include
#   directories serve SOURCES and LINUX_SOURCES):
#   - ${CMAKE_CURRENT_BINARY_DIR}/<name>_psp.elf: PSP-style executable (as above) loaded at
#     0x08804000, for the generator of recompiled units. Its first thread runs test_main and
#     returns, which ends the thread (and the run).
#   - ${CMAKE_CURRENT_BINARY_DIR}/<name>_linux.elf: a static Linux program with the same
#     linker script for qemu-mipsel (tests/guest/support/linux_start.c). It runs the static
#     constructors and test_main, writes the whole result buffer to standard output (raw
#     little-endian bytes) and exits with status 0. The imports of IMPORTS are plain C
#     functions in LINUX_SOURCES there.
#   Both builds link the guest LIBRARIES (for example the game's subsystem libraries).
#   The result buffer is the data symbol `guest_result` (tests/guest/support/guest_test.h);
#   its size is the symbol's st_size (TALVOK_GUEST_RESULT_BYTES bytes). The target carries
#   the properties TALVOK_PSP_ELF and TALVOK_LINUX_ELF with the two paths.
#   With PSP_ONLY, for programs judged by the host's answers rather than by a reference run:
#   only the PSP build, and its recompiled units in the library <name>_units, whose header
#   <name>_program.h gives `test_support::RecompiledProgram <name>_program()` for
#   run_recompiled or run_booted (tests/support); talvok_add_guest_program_units(<name>)
#   gives the same for a program built both ways. UNIT_FILES (8 by default) is the number of
#   16 KiB code units from 0x08804000 the generator may fill: more for a program with code
#   pinned far up.
#
# talvok_add_native_reference_program(<name> SOURCES <files>...) and
# talvok_add_reproducible_build_test(<test> OUTPUT <file> STEPS <keys>...): see below.
#
# Include this file from every folder that calls the functions (it sets the variables in the
# including scope). game/CMakeLists.txt defines the SDK library talvok_sdk, the guest
# address map (TALVOK_GUEST_ADDRESS_DIR with talvok_guest_addresses.ld/.h, and the
# INTERFACE library talvok_guest_addresses for host code) and the game executable: target
# talvok_eboot, file TALVOK_EBOOT_PATH (<build>/game/EBOOT.BIN), names file
# TALVOK_NIDS_PATH (<build>/talvok_qxrv52804_nids.csv), both cache variables.
# Variables: TALVOK_GUEST_CC, TALVOK_GUEST_CXX, TALVOK_QEMU_MIPSEL, TALVOK_GUEST_FLAGS,
# TALVOK_GUEST_RESULT_BYTES, TALVOK_GUEST_TOOLCHAIN_FOUND.

find_program(TALVOK_GUEST_CC mipsel-linux-gnu-gcc)
find_program(TALVOK_GUEST_CXX mipsel-linux-gnu-g++)
find_program(TALVOK_GUEST_AR mipsel-linux-gnu-ar)
find_program(TALVOK_QEMU_MIPSEL qemu-mipsel)
find_package(Python3 COMPONENTS Interpreter)
if(TALVOK_GUEST_CC AND TALVOK_GUEST_CXX AND TALVOK_GUEST_AR AND Python3_Interpreter_FOUND)
  set(TALVOK_GUEST_TOOLCHAIN_FOUND TRUE)
else()
  set(TALVOK_GUEST_TOOLCHAIN_FOUND FALSE)
  message(STATUS "Guest toolchain incomplete (mipsel-linux-gnu-gcc/g++/ar, python3)")
  return()
endif()

execute_process(COMMAND ${TALVOK_GUEST_CC} -print-file-name=include
                OUTPUT_VARIABLE _talvok_guest_gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)

set(TALVOK_GUEST_TOOLS ${PROJECT_SOURCE_DIR}/game/tools)
# The result buffer's size, read from the header that declares it.
file(STRINGS ${PROJECT_SOURCE_DIR}/tests/guest/support/guest_test.h _talvok_result_line
     REGEX "^#define GUEST_RESULT_WORDS [0-9]+$")
string(REGEX REPLACE ".* " "" _talvok_result_words "${_talvok_result_line}")
math(EXPR TALVOK_GUEST_RESULT_BYTES "${_talvok_result_words} * 4")

# The PSP's convention. Beyond it: -fno-math-errno lets sqrtf become sqrt.s instead of a
# libm call; --no-warn silences the assembler's complaint about odd single-precision
# registers, which the MIPS II ISA level does not know of but the handheld's FPU has (EABI
# passes the second float argument in $f13); -nostdinc keeps the host C library's headers
# out (only the compiler's own freestanding headers and the SDK layer's); the prefix maps
# and -fno-ident keep build paths and the compiler banner out of the bytes. C++ also takes
# -fno-threadsafe-statics: function-local statics need no guard calls into a run-time.
set(TALVOK_GUEST_FLAGS
  -mabi=eabi -march=mips2 -msingle-float -mhard-float -G0 -mno-abicalls -fno-pic
  -mno-check-zero-division -ffreestanding -fno-exceptions -ffunction-sections -fdata-sections
  -fno-math-errno -O2 -Wall -Wextra -Wa,--no-warn -fno-ident
  -nostdinc -isystem ${_talvok_guest_gcc_include}
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
set(TALVOK_GUEST_C_FLAGS -std=gnu11)
set(TALVOK_GUEST_CXX_FLAGS -std=gnu++20 -fno-rtti -fno-threadsafe-statics -nostdinc++)
set(TALVOK_GUEST_LINK_FLAGS -nostdlib -static -Wl,--build-id=none -Wl,--gc-sections)

# Keeps a build command under `key` so that the reproducibility check can run it again in
# another folder (talvok_add_reproducible_build_test).
function(_talvok_guest_record key)
  string(JOIN "\t" command ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TALVOK_GUEST_REPLAY_${key} "${command}")
endfunction()

# Include directories of a guest library and of the libraries it lists.
function(_talvok_guest_includes out_var)
  set(dirs)
  foreach(library IN LISTS ARGN)
    get_target_property(library_dirs ${library} TALVOK_GUEST_INCLUDES)
    if(library_dirs)
      list(APPEND dirs ${library_dirs})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out_var} ${dirs} PARENT_SCOPE)
endfunction()

# Compiles each source into <folder>/<file>.o; returns the objects in out_var. A source that
# this build folder already compiles with the very same command (the test programs' shared
# start and result files, for one) is compiled once: later callers get the first object.
function(_talvok_guest_compile out_var folder)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "RECORD" "SOURCES;INCLUDES;OPTIONS;DEPENDS")
  if(ARG_RECORD)
    _talvok_guest_record(${ARG_RECORD} ${CMAKE_COMMAND} -E make_directory ${folder})
  endif()
  set(include_flags)
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND include_flags -I${dir})
  endforeach()
  set(objects)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    # Generated sources are named from the build folder, so that the object's name (which
    # the assembler records in the symbol table) is the same in every build folder.
    file(RELATIVE_PATH relative ${PROJECT_BINARY_DIR} ${source})
    if(relative MATCHES "^\\.\\.")
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    endif()
    string(REPLACE "/" "_" stem ${relative})
    set(object ${folder}/${stem}.o)
    get_filename_component(extension ${source} LAST_EXT)
    if(extension STREQUAL ".cpp")
      set(compiler ${TALVOK_GUEST_CXX})
      set(language_flags ${TALVOK_GUEST_CXX_FLAGS})
    elseif(extension STREQUAL ".c")
      set(compiler ${TALVOK_GUEST_CC})
      set(language_flags ${TALVOK_GUEST_C_FLAGS})
    elseif(extension STREQUAL ".S")
      set(compiler ${TALVOK_GUEST_CC})
      set(language_flags)
    else()
      message(FATAL_ERROR "Guest source of unknown kind: ${source}")
    endif()
    set(compile ${compiler} ${TALVOK_GUEST_FLAGS} ${language_flags} ${ARG_OPTIONS}
                ${include_flags} -c ${source})
    string(SHA1 key "${compile};${ARG_DEPENDS}")
    get_property(compiled GLOBAL PROPERTY TALVOK_GUEST_OBJECT_${key})
    if(compiled)
      set(object ${compiled})
    endif()
    set(command ${compile} -o ${object})
    if(compiled)
      if(ARG_RECORD)
        get_filename_component(compiled_folder ${object} DIRECTORY)
        _talvok_guest_record(${ARG_RECORD} ${CMAKE_COMMAND} -E make_directory ${compiled_folder})
        _talvok_guest_record(${ARG_RECORD} ${command})
      endif()
      list(APPEND objects ${object})
      continue()
    endif()
    set_property(GLOBAL PROPERTY TALVOK_GUEST_OBJECT_${key} ${object})
    if(ARG_RECORD)
      _talvok_guest_record(${ARG_RECORD} ${command})
    endif()
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${command} -MD -MF ${object}.d
      DEPENDS ${source} ${ARG_DEPENDS}
      DEPFILE ${object}.d
      COMMENT "Guest compile ${relative}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(${out_var} ${objects} PARENT_SCOPE)
endfunction()

function(talvok_add_guest_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" ""
                        "SOURCES;INCLUDE_DIRECTORIES;COMPILE_OPTIONS;LIBRARIES")
  set(includes)
  foreach(dir IN LISTS ARG_INCLUDE_DIRECTORIES)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND includes ${dir})
  endforeach()
  _talvok_guest_includes(inherited ${ARG_LIBRARIES})
  list(APPEND includes ${inherited})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}.guest)
  file(MAKE_DIRECTORY ${folder})
  _talvok_guest_compile(objects ${folder} RECORD ${name} SOURCES ${ARG_SOURCES}
                        INCLUDES ${includes} OPTIONS ${ARG_COMPILE_OPTIONS})
  set(archive ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a)
  _talvok_guest_record(${name} ${CMAKE_COMMAND} -E rm -f ${archive})
  _talvok_guest_record(${name} ${TALVOK_GUEST_AR} rcsD ${archive} ${objects})
  # D: no time stamps or owners, so the archive is reproducible.
  add_custom_command(
    OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${TALVOK_GUEST_AR} rcsD ${archive} ${objects}
    DEPENDS ${objects}
    COMMENT "Guest archive lib${name}.a"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${archive})
  set_target_properties(${name} PROPERTIES TALVOK_GUEST_ARCHIVE ${archive}
                                           TALVOK_GUEST_INCLUDES "${includes}")
endfunction()

# Archives of the listed guest libraries, in link order.
function(_talvok_guest_archives out_var)
  set(archives)
  foreach(library IN LISTS ARGN)
    get_target_property(archive ${library} TALVOK_GUEST_ARCHIVE)
    list(APPEND archives ${archive})
  endforeach()
  set(${out_var} ${archives} PARENT_SCOPE)
endfunction()

function(talvok_add_guest_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LINKER_SCRIPT;OUTPUT;MODULE_NAME;MAIN;NAMES_FILE"
                        "SOURCES;OBJECTS;IMPORTS;INCLUDE_DIRECTORIES;LIBRARIES")
  if(NOT ARG_LINKER_SCRIPT OR NOT ARG_OUTPUT OR NOT ARG_MODULE_NAME OR NOT ARG_IMPORTS)
    message(FATAL_ERROR
            "talvok_add_guest_executable(${name}): LINKER_SCRIPT, OUTPUT, MODULE_NAME and "
            "IMPORTS are required")
  endif()
  set(main_args)
  if(ARG_MAIN)
    set(main_args -Wl,--defsym=module_main=${ARG_MAIN})
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}.guest)
  file(MAKE_DIRECTORY ${folder})

  set(imports)
  set(import_args)
  foreach(list_file IN LISTS ARG_IMPORTS)
    get_filename_component(list_file ${list_file} ABSOLUTE)
    list(APPEND imports ${list_file})
    list(APPEND import_args --imports ${list_file})
  endforeach()
  set(tables ${folder}/${name}_module_tables.S)
  set(table_outputs ${tables})
  set(names_args)
  if(ARG_NAMES_FILE)
    list(APPEND table_outputs ${ARG_NAMES_FILE})
    set(names_args --names ${ARG_NAMES_FILE})
  endif()
  set(tables_command ${Python3_EXECUTABLE} ${TALVOK_GUEST_TOOLS}/make_module_tables.py
      ${import_args} --module-name ${ARG_MODULE_NAME} --asm ${tables})
  _talvok_guest_record(${name} ${CMAKE_COMMAND} -E make_directory ${folder})
  _talvok_guest_record(${name} ${tables_command})
  add_custom_command(
    OUTPUT ${table_outputs}
    COMMAND ${tables_command} ${names_args}
    DEPENDS ${imports} ${TALVOK_GUEST_TOOLS}/make_module_tables.py
            ${TALVOK_GUEST_TOOLS}/generated_file.py
    COMMENT "Module tables of ${name}"
    VERBATIM)

  set(libraries ${ARG_LIBRARIES} talvok_sdk)
  _talvok_guest_includes(includes ${libraries})
  foreach(dir IN LISTS ARG_INCLUDE_DIRECTORIES)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND includes ${dir})
  endforeach()
  _talvok_guest_compile(objects ${folder} RECORD ${name} SOURCES ${ARG_SOURCES}
                        INCLUDES ${includes})
  _talvok_guest_compile(table_objects ${folder} RECORD ${name} SOURCES ${tables}
                        INCLUDES ${includes})
  list(APPEND objects ${ARG_OBJECTS} ${table_objects})
  _talvok_guest_archives(archives ${libraries})
  get_target_property(start_object talvok_sdk TALVOK_GUEST_START_OBJECT)
  get_filename_component(script ${ARG_LINKER_SCRIPT} ABSOLUTE)

  set(link_command ${TALVOK_GUEST_CC} ${TALVOK_GUEST_FLAGS} ${TALVOK_GUEST_LINK_FLAGS}
      -Wl,--emit-relocs -Wl,-L,${TALVOK_GUEST_ADDRESS_DIR} -Wl,-T,${script} ${main_args}
      ${start_object} ${objects} -Wl,--start-group ${archives} -Wl,--end-group
      -o ${ARG_OUTPUT})
  get_filename_component(output_folder ${ARG_OUTPUT} DIRECTORY)
  _talvok_guest_record(${name} ${CMAKE_COMMAND} -E make_directory ${output_folder})
  _talvok_guest_record(${name} ${link_command})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${link_command}
    DEPENDS ${start_object} ${objects} ${archives} ${script} ${TALVOK_GUEST_ADDRESS_LINKER}
    COMMENT "Guest link ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${table_outputs} ${ARG_OUTPUT})
  add_dependencies(${name} talvok_sdk ${ARG_LIBRARIES})
  set_target_properties(${name} PROPERTIES TALVOK_GUEST_OBJECTS "${start_object};${objects}"
                                           TALVOK_GUEST_ELF ${ARG_OUTPUT})
endfunction()

# The object of a test program's support file (tests/guest/support), compiled once per
# build folder for every program that links it.
function(_talvok_guest_test_support out_var file)
  set(support ${PROJECT_SOURCE_DIR}/tests/guest/support)
  set(folder ${PROJECT_BINARY_DIR}/guest_test_support)
  file(MAKE_DIRECTORY ${folder})
  _talvok_guest_includes(includes talvok_sdk)
  _talvok_guest_compile(object ${folder} SOURCES ${support}/${file} INCLUDES ${support} ${includes})
  set(${out_var} ${object} PARENT_SCOPE)
endfunction()

function(talvok_add_guest_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "PSP_ONLY" "LINKER_SCRIPT;UNIT_FILES"
                        "SOURCES;IMPORTS;LINUX_SOURCES;INCLUDE_DIRECTORIES;LIBRARIES")
  if(NOT ARG_UNIT_FILES)
    set(ARG_UNIT_FILES 8)
  endif()
  set(support ${PROJECT_SOURCE_DIR}/tests/guest/support)
  if(NOT ARG_LINKER_SCRIPT)
    set(ARG_LINKER_SCRIPT ${support}/guest_test.ld)
  endif()
  if(NOT ARG_IMPORTS)
    set(ARG_IMPORTS ${support}/no_imports.csv)
  endif()
  set(psp_elf ${CMAKE_CURRENT_BINARY_DIR}/${name}_psp.elf)
  set(linux_elf ${CMAKE_CURRENT_BINARY_DIR}/${name}_linux.elf)

  set(extra_includes)
  foreach(dir IN LISTS ARG_INCLUDE_DIRECTORIES)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND extra_includes ${dir})
  endforeach()
  _talvok_guest_test_support(result_object guest_result.c)
  _talvok_guest_test_support(main_object psp_main.c)
  talvok_add_guest_executable(${name}_psp SOURCES ${ARG_SOURCES}
    OBJECTS ${result_object} ${main_object}
    LINKER_SCRIPT ${ARG_LINKER_SCRIPT} OUTPUT ${psp_elf} MODULE_NAME ${name}
    IMPORTS ${ARG_IMPORTS} INCLUDE_DIRECTORIES ${support} ${extra_includes}
    LIBRARIES ${ARG_LIBRARIES})
  if(ARG_PSP_ONLY)
    _talvok_psp_only_test_program(${name} ${psp_elf} ${ARG_UNIT_FILES})
    return()
  endif()

  # The Linux build links the very objects of the PSP build plus its own start file.
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_linux.guest)
  file(MAKE_DIRECTORY ${folder})
  _talvok_guest_includes(includes ${ARG_LIBRARIES} talvok_sdk)
  _talvok_guest_test_support(start_object linux_start.c)
  _talvok_guest_compile(linux_objects ${folder} SOURCES ${ARG_LINUX_SOURCES}
    INCLUDES ${includes} ${support} ${extra_includes})
  list(PREPEND linux_objects ${start_object})
  get_target_property(psp_objects ${name}_psp TALVOK_GUEST_OBJECTS)
  set(shared_objects)
  foreach(object IN LISTS psp_objects)
    if(NOT object MATCHES "(psp_start|psp_main|_module_tables)\\.[cS]\\.o$")
      list(APPEND shared_objects ${object})
    endif()
  endforeach()
  _talvok_guest_archives(archives ${ARG_LIBRARIES} talvok_sdk)
  get_filename_component(script ${ARG_LINKER_SCRIPT} ABSOLUTE)
  add_custom_command(
    OUTPUT ${linux_elf}
    COMMAND ${TALVOK_GUEST_CC} ${TALVOK_GUEST_FLAGS} ${TALVOK_GUEST_LINK_FLAGS}
            -Wl,-L,${TALVOK_GUEST_ADDRESS_DIR} -Wl,-T,${script}
            ${linux_objects} ${shared_objects} -Wl,--start-group ${archives} -Wl,--end-group
            -o ${linux_elf}
    DEPENDS ${linux_objects} ${shared_objects} ${archives} ${script}
            ${TALVOK_GUEST_ADDRESS_LINKER}
    COMMENT "Guest link ${name}_linux"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${psp_elf} ${linux_elf})
  add_dependencies(${name} ${name}_psp)
  set_target_properties(${name} PROPERTIES TALVOK_PSP_ELF ${psp_elf}
                                           TALVOK_LINUX_ELF ${linux_elf})
endfunction()

# The PSP-only program's target and its units.
function(_talvok_psp_only_test_program name psp_elf unit_files)
  add_custom_target(${name} ALL DEPENDS ${psp_elf})
  add_dependencies(${name} ${name}_psp)
  set_target_properties(${name} PROPERTIES TALVOK_PSP_ELF ${psp_elf})
  talvok_add_guest_program_units(${name} UNIT_FILES ${unit_files})
endfunction()

# talvok_add_guest_program_units(<name> [UNIT_FILES <count>])
#   The recompiled units of test program <name>'s PSP build as library <name>_units, whose
#   header <name>_program.h gives `test_support::RecompiledProgram <name>_program()` for
#   run_recompiled or run_booted (tests/support). PSP_ONLY programs have them already.
function(talvok_add_guest_program_units name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "UNIT_FILES" "")
  if(NOT ARG_UNIT_FILES)
    set(ARG_UNIT_FILES 8)
  endif()
  include(RecompiledUnits)
  get_target_property(psp_elf ${name} TALVOK_PSP_ELF)
  kelprun_add_recompiled_library(${name}_units ELF ${psp_elf} DEPENDS ${name}
    NAMESPACE recompiled_${name} PREFIX ${name} UNIT_FILES ${ARG_UNIT_FILES})
  set(header_folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_program)
  file(CONFIGURE OUTPUT ${header_folder}/${name}_program.h CONTENT "\
// The recompiled PSP build of the guest test program ${name}; written by CMake.
#pragma once
#include \"${name}_generated.h\"
#include \"support/guest_program_run.h\"

inline test_support::RecompiledProgram ${name}_program() {
  return {\"${psp_elf}\", recompiled_${name}::register_generated_code,
          recompiled_${name}::symbols::sym_guest_result, ${TALVOK_GUEST_RESULT_BYTES}};
}
" @ONLY)
  target_include_directories(${name}_units PUBLIC ${header_folder})
  target_link_libraries(${name}_units PUBLIC test_support)
endfunction()

# talvok_add_native_reference_program(<name> SOURCES <files>...)
#   The reference build of a test program: ${CMAKE_CURRENT_BINARY_DIR}/<name>_native.elf,
#   compiled with the distribution's defaults for mipsel Linux (o32, double-precision FPU,
#   libgcc, glibc); it writes the result buffer to standard output like the Linux build.
function(talvok_add_native_reference_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES")
  set(support ${PROJECT_SOURCE_DIR}/tests/guest/support)
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${name}_native.elf)
  set(sources)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND sources ${source})
  endforeach()
  list(APPEND sources ${support}/guest_result.c ${support}/native_main.c)
  add_custom_command(
    OUTPUT ${elf}
    COMMAND ${TALVOK_GUEST_CC} -O2 -std=gnu11 -static -Wall -I${support} ${sources} -o ${elf}
    DEPENDS ${sources} ${support}/guest_test.h
    COMMENT "Native mipsel reference ${name}"
    VERBATIM)
  add_custom_target(${name}_native ALL DEPENDS ${elf})
endfunction()

# talvok_add_reproducible_build_test(<test> OUTPUT <file> STEPS <keys>...)
#   A test that runs the recorded build commands of the given libraries and executables
#   (in the order given) again with the build folder replaced by a second folder, and fails
#   unless the second OUTPUT has the same bytes as the first.
function(talvok_add_reproducible_build_test test)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT" "STEPS")
  set(second ${PROJECT_BINARY_DIR}/${test}.second)
  set(script "# Written by CMake: the ${test} rebuild in a second folder.\n")
  string(APPEND script "file(REMOVE_RECURSE [==[${second}]==])\n")
  foreach(step IN LISTS ARG_STEPS)
    get_property(commands GLOBAL PROPERTY TALVOK_GUEST_REPLAY_${step})
    foreach(command IN LISTS commands)
      string(REPLACE "${PROJECT_BINARY_DIR}" "${second}" command "${command}")
      string(REPLACE "\t" "]==] [==[" quoted "${command}")
      string(APPEND script "execute_process(COMMAND [==[${quoted}]==] RESULT_VARIABLE result)\n"
             "if(NOT result EQUAL 0)\n  message(FATAL_ERROR \"Rebuild step failed: ${step}\")\n"
             "endif()\n")
    endforeach()
  endforeach()
  string(REPLACE "${PROJECT_BINARY_DIR}" "${second}" second_output "${ARG_OUTPUT}")
  string(APPEND script "execute_process(COMMAND [==[${CMAKE_COMMAND}]==] -E compare_files "
         "[==[${ARG_OUTPUT}]==] [==[${second_output}]==] RESULT_VARIABLE different)\n"
         "if(different)\n  message(FATAL_ERROR \"The rebuild in ${second} gave other bytes\")\n"
         "endif()\n")
  set(script_file ${CMAKE_CURRENT_BINARY_DIR}/${test}.cmake)
  file(CONFIGURE OUTPUT ${script_file} CONTENT "${script}" @ONLY)
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -P ${script_file})
endfunction()

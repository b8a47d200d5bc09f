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
#                               [PSP_ONLY] [OWN_IMAGE] [UNIT_FILES <count>])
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
#   A program that links the game's libraries (PSP_ONLY or built both ways) shares one image
#   with the other such programs of the whole tree that have the same linker script, imports,
#   libraries and generator lists: the game's code, which most of them hold whole, is then
#   recompiled once per build folder and not once per program or test folder. The images are
#   made in TALVOK_SHARED_IMAGES_DIR once every folder has been read. Each folder's zeroed
#   data is laid over the other folders' (each program's own over the folder's other
#   programs', then the fixtures they share), behind the zeroed data it names that other
#   folders name too (fixtures and buffers of programs in several folders), so an image needs
#   the room of its largest folder with that data, not of all. A folder whose programs need
#   an image group of their own (data at fixed addresses that the others' zeroed data would
#   cover, or zeroed data so large that the others' code would push it past the memory) sets
#   TALVOK_SHARED_IMAGE_GROUP to the group's name before it adds them; folders that set one
#   name share its image. The shared
#   image holds every program's objects, each program's test_main renamed to
#   <name>__test_main, and a test_main that runs the one
#   the host chose: <name>_program()'s register_code, <name>_register_code, registers the
#   image's code and writes the program's number to the image's guest_test_choice, so every
#   harness that registers the code after loading the image runs the right program.
#   TALVOK_PSP_ELF names the shared image then, TALVOK_LINUX_ELF a link to its folder's Linux
#   build under the program's name (which its start reads), <name>_units is an interface
#   library over the image's units, and the namespace recompiled_<name> is another name of
#   the image's. OWN_IMAGE keeps a program in an executable of its own: one whose
#   definitions stand in for the game's, or whose run counts on the memory the executable
#   leaves. The fuzz folder shares images as the others do: its fuzzers' programs, which
#   most hold the whole game, so build the game's units once per image as well.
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
# Variables: TALVOK_GUEST_CC, TALVOK_GUEST_CXX, TALVOK_GUEST_NM, TALVOK_GUEST_OBJCOPY,
# TALVOK_GUEST_READELF, TALVOK_QEMU_MIPSEL, TALVOK_GUEST_FLAGS,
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

# The binary tools beside the archiver.
foreach(tool nm objcopy readelf)
  string(TOUPPER ${tool} upper)
  string(REGEX REPLACE "ar$" "${tool}" TALVOK_GUEST_${upper} ${TALVOK_GUEST_AR})
endforeach()

execute_process(COMMAND ${TALVOK_GUEST_CC} -print-file-name=include
                OUTPUT_VARIABLE _talvok_guest_gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)

set(TALVOK_GUEST_TOOLS ${PROJECT_SOURCE_DIR}/game/tools)
# The shared images of the guest test programs (see talvok_add_guest_test_program).
set(TALVOK_SHARED_IMAGES_DIR ${PROJECT_BINARY_DIR}/guest_shared)
# The lines of a shared image's script template that share_objects.py replaces.
set(TALVOK_SHARED_SECTIONS_MARK "  /* zeroed data of several folders */")
set(TALVOK_SHARED_SEGMENTS_MARK "  /* segments of several folders */")
set(TALVOK_SHARED_CODE_MARK "    /* library members' code */")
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

# The static Linux program <output> for qemu-mipsel from the objects and guest archives,
# laid out by the linker script.
function(_talvok_guest_linux_link output script objects archives)
  get_filename_component(script ${script} ABSOLUTE)
  get_filename_component(name ${output} NAME_WE)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${TALVOK_GUEST_CC} ${TALVOK_GUEST_FLAGS} ${TALVOK_GUEST_LINK_FLAGS}
            -Wl,-L,${TALVOK_GUEST_ADDRESS_DIR} -Wl,-T,${script}
            ${objects} -Wl,--start-group ${archives} -Wl,--end-group -o ${output}
    DEPENDS ${objects} ${archives} ${script} ${TALVOK_GUEST_ADDRESS_LINKER}
    COMMENT "Guest link ${name}"
    VERBATIM)
endfunction()

# The generator's lists of dispatched entries and probe sites as arguments of
# kelprun_add_recompiled_library, in out_var.
function(_talvok_generator_lists out_var dispatched probes)
  set(lists)
  if(dispatched)
    list(APPEND lists DISPATCHED ${dispatched})
  endif()
  if(probes)
    list(APPEND lists PROBES ${probes})
  endif()
  set(${out_var} ${lists} PARENT_SCOPE)
endfunction()

# A linker script at `out` that keeps every symbol the list files name (the entries and probe
# sites of the generator's lists, called or not, as the game executable holds them), then
# includes `base`.
function(talvok_keep_listed_symbols_script out base)
  set(names)
  foreach(listed IN LISTS ARGN)
    file(STRINGS ${listed} found REGEX "^[A-Za-z_]")
    list(APPEND names ${found})
  endforeach()
  string(JOIN " " names ${names})
  file(CONFIGURE OUTPUT ${out} CONTENT "EXTERN(${names})\nINCLUDE ${base}\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
endfunction()

function(talvok_add_guest_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "PSP_ONLY;OWN_IMAGE" "LINKER_SCRIPT;UNIT_FILES;DISPATCHED;PROBES"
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
  if(NOT ARG_OWN_IMAGE AND "talvok_game_core" IN_LIST ARG_LIBRARIES)
    set(linux_sources)
    if(NOT ARG_PSP_ONLY)
      set(linux_sources LINUX ${ARG_LINUX_SOURCES})
    endif()
    _talvok_shared_image_member(${name} "${ARG_SOURCES}" "${ARG_IMPORTS}" "${ARG_LINKER_SCRIPT}"
      "${extra_includes}" "${ARG_LIBRARIES}" ${ARG_UNIT_FILES} "${ARG_DISPATCHED}" "${ARG_PROBES}"
      ${linux_sources})
    return()
  endif()
  _talvok_guest_test_support(result_object guest_result.c)
  _talvok_guest_test_support(main_object psp_main.c)
  talvok_add_guest_executable(${name}_psp SOURCES ${ARG_SOURCES}
    OBJECTS ${result_object} ${main_object}
    LINKER_SCRIPT ${ARG_LINKER_SCRIPT} OUTPUT ${psp_elf} MODULE_NAME ${name}
    IMPORTS ${ARG_IMPORTS} INCLUDE_DIRECTORIES ${support} ${extra_includes}
    LIBRARIES ${ARG_LIBRARIES})
  if(ARG_PSP_ONLY)
    _talvok_psp_only_test_program(${name} ${psp_elf} ${ARG_UNIT_FILES} "${ARG_DISPATCHED}"
                                  "${ARG_PROBES}")
    return()
  endif()

  # The Linux build links the very objects of the PSP build plus its own start file.
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_linux.guest)
  file(MAKE_DIRECTORY ${folder})
  _talvok_guest_includes(includes ${ARG_LIBRARIES} talvok_sdk)
  _talvok_guest_test_support(start_object linux_start.c)
  _talvok_guest_test_support(run_object linux_run.c)
  _talvok_guest_compile(linux_objects ${folder} SOURCES ${ARG_LINUX_SOURCES}
    INCLUDES ${includes} ${support} ${extra_includes})
  list(PREPEND linux_objects ${start_object} ${run_object})
  get_target_property(psp_objects ${name}_psp TALVOK_GUEST_OBJECTS)
  set(shared_objects)
  foreach(object IN LISTS psp_objects)
    if(NOT object MATCHES "(psp_start|psp_main|_module_tables)\\.[cS]\\.o$")
      list(APPEND shared_objects ${object})
    endif()
  endforeach()
  _talvok_guest_archives(archives ${ARG_LIBRARIES} talvok_sdk)
  _talvok_guest_linux_link(${linux_elf} ${ARG_LINKER_SCRIPT} "${linux_objects};${shared_objects}"
                           "${archives}")
  add_custom_target(${name} ALL DEPENDS ${psp_elf} ${linux_elf})
  add_dependencies(${name} ${name}_psp)
  set_target_properties(${name} PROPERTIES TALVOK_PSP_ELF ${psp_elf}
                                           TALVOK_LINUX_ELF ${linux_elf})
endfunction()

# The PSP-only program's target and its units.
function(_talvok_psp_only_test_program name psp_elf unit_files dispatched probes)
  add_custom_target(${name} ALL DEPENDS ${psp_elf})
  add_dependencies(${name} ${name}_psp)
  set_target_properties(${name} PROPERTIES TALVOK_PSP_ELF ${psp_elf})
  talvok_add_guest_program_units(${name} UNIT_FILES ${unit_files} DISPATCHED "${dispatched}"
                                 PROBES "${probes}")
endfunction()

# A member of its folder's shared image (see talvok_add_guest_test_program): its target,
# properties and header now; its sources are compiled, and the image linked and recompiled,
# when the folder has been read (_talvok_shared_image).
function(_talvok_shared_image_member name sources imports script includes libraries unit_files
         dispatched probes)
  cmake_parse_arguments(PARSE_ARGV 9 ARG "" "" "LINUX")
  set(linux FALSE)
  if("LINUX" IN_LIST ARGN)
    set(linux TRUE)
  endif()
  string(SHA1 key "${imports};${script};${libraries};${dispatched};${probes};${TALVOK_SHARED_IMAGE_GROUP}")
  get_property(group GLOBAL PROPERTY TALVOK_SHARED_IMAGE_${key})
  if(NOT group)
    get_property(count GLOBAL PROPERTY TALVOK_SHARED_IMAGE_COUNT)
    if(NOT count)
      set(count 0)
    endif()
    set(group guest_shared${count})
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY TALVOK_SHARED_IMAGE_COUNT ${count})
    set_property(GLOBAL PROPERTY TALVOK_SHARED_IMAGE_${key} ${group})
    foreach(setting imports script libraries dispatched probes)
      set_property(GLOBAL PROPERTY TALVOK_SHARED_${group}_${setting} "${${setting}}")
    endforeach()
    # The image is made once the whole tree has been read, in the top folder, so that the
    # members of every folder share it. A deferred call reads its arguments when it runs:
    # the group's name goes in as text.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _talvok_shared_image [[${group}]])")
  endif()
  set_property(GLOBAL APPEND PROPERTY TALVOK_SHARED_${group}_members ${name})
  set_property(GLOBAL APPEND PROPERTY TALVOK_SHARED_${group}_unit_files ${unit_files})
  get_property(members GLOBAL PROPERTY TALVOK_SHARED_${group}_members)
  list(LENGTH members choice)

  set(absolute_sources)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND absolute_sources ${source})
  endforeach()
  set_property(GLOBAL PROPERTY TALVOK_SHARED_${group}_${name}_sources ${absolute_sources})
  # The member's folder, whose members alone share the zeroed data of the objects they list.
  file(RELATIVE_PATH part ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  string(REPLACE "/" "_" part "${part}")
  set_property(GLOBAL PROPERTY TALVOK_SHARED_${group}_${name}_part ${part})
  # Sources written by this folder's build: a target here carries their rules, which the
  # image's compiles in the top folder depend on.
  set(generated)
  foreach(source IN LISTS absolute_sources ARG_LINUX)
    get_filename_component(source ${source} ABSOLUTE)
    string(FIND "${source}" "${PROJECT_BINARY_DIR}/" at)
    if(at EQUAL 0)
      list(APPEND generated ${source})
    endif()
  endforeach()
  if(generated)
    add_custom_target(${name}_sources DEPENDS ${generated})
  endif()
  # The Linux builds, which nothing recompiles, stay one per folder: there every member's
  # zeroed data is its own, and the whole tree's would not fit below the test input.
  if(linux)
    set_property(GLOBAL APPEND PROPERTY TALVOK_SHARED_${group}_linux_parts ${part})
    set_property(GLOBAL APPEND PROPERTY TALVOK_SHARED_${group}_${part}_linux_members ${name})
  endif()
  foreach(source IN LISTS ARG_LINUX)
    get_filename_component(source ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY TALVOK_SHARED_${group}_${part}_linux_sources ${source})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TALVOK_SHARED_${group}_includes ${includes})

  set(image ${TALVOK_SHARED_IMAGES_DIR}/${group}_psp.elf)
  add_custom_target(${name})
  add_dependencies(${name} ${group}_image)
  set_target_properties(${name} PROPERTIES TALVOK_PSP_ELF ${image} TALVOK_SHARED_IMAGE ${group})
  if(linux)
    # The Linux build is a link to the image's, named for the program it runs.
    set(linux_elf ${CMAKE_CURRENT_BINARY_DIR}/${name}_linux.elf)
    set(shared_linux_elf ${TALVOK_SHARED_IMAGES_DIR}/${group}_${part}_linux.elf)
    file(RELATIVE_PATH link_target ${CMAKE_CURRENT_BINARY_DIR} ${shared_linux_elf})
    add_custom_command(
      OUTPUT ${linux_elf}
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${link_target} ${linux_elf}
      DEPENDS ${shared_linux_elf}
      COMMENT "Guest link ${name}_linux to the shared image"
      VERBATIM)
    add_custom_target(${name}_linux ALL DEPENDS ${linux_elf})
    add_dependencies(${name} ${name}_linux)
    set_target_properties(${name} PROPERTIES TALVOK_LINUX_ELF ${linux_elf})
  endif()
  set(header_folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_program)
  file(CONFIGURE OUTPUT ${header_folder}/${name}_program.h CONTENT "\
// Test program ${name}, choice ${choice} of the shared image ${group}; written by CMake.
#pragma once
#include \"${group}_generated.h\"
#include \"support/guest_program_run.h\"

namespace recompiled_${name} = recompiled_${group};

// Registers the image's code and chooses this program: every harness registers the code
// once the image is loaded, before the run.
inline void ${name}_register_code(kelprun::Runtime& runtime) {
  recompiled_${group}::register_generated_code(runtime);
  runtime.memory.store32(recompiled_${group}::symbols::sym_guest_test_choice, ${choice});
}

inline test_support::RecompiledProgram ${name}_program() {
  return {\"${image}\", ${name}_register_code, recompiled_${group}::symbols::sym_guest_result,
          ${TALVOK_GUEST_RESULT_BYTES}};
}
" @ONLY)
  add_library(${name}_units INTERFACE)
  target_include_directories(${name}_units INTERFACE ${header_folder})
  target_link_libraries(${name}_units INTERFACE ${group}_units)
endfunction()

# The text with every `part` replaced, in out_var; a text without it (read from `file`) stops
# the configuration.
function(_talvok_replace_text out_var text part replacement file)
  string(FIND "${text}" "${part}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${file} has no '${part}', which the shared images' layout needs")
  endif()
  string(REPLACE "${part}" "${replacement}" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The template of a shared image's linker script in out_var: the members' script (the test
# programs' layout, or a script that includes it) with each folder's zeroed data laid over the
# other folders' from one address, and within it each member's own over the folder's other
# members', since only one member runs in a run. share_objects.py completes it with the zeroed
# data that members of several folders name (the objects they share, the buffers they each
# declare), which it lays before the folders that name it, so that an image needs the room of
# its largest folder with what that folder names, not of all.
function(_talvok_shared_image_script out_var group script members)
  set(layout ${PROJECT_SOURCE_DIR}/tests/guest/support/guest_test.ld)
  file(READ ${layout} layout_text)
  # The shared script is written from the layout at configure time: a changed layout
  # configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layout})
  # Each member's zeroed data from its folder's start, in a segment of its own (the linker
  # keeps the sections of one segment apart); the image's segment, which the .bss after them
  # closes, spans them all. A member's section holds at least one word, so that no segment
  # is empty.
  set(overlay "  . = ALIGN(16);\n  __members_bss = .;\n  __members_bss_end = .;\n")
  set(segments)
  set(parts)
  foreach(member IN LISTS members)
    get_property(part GLOBAL PROPERTY TALVOK_SHARED_${group}_${member}_part)
    list(APPEND parts ${part})
    list(APPEND members_of_${part} ${member})
  endforeach()
  list(REMOVE_DUPLICATES parts)
  foreach(part IN LISTS parts)
    string(APPEND overlay "  __folder_${part}_start = __members_bss;\n")
  endforeach()
  # share_objects.py's sections move the starts of the folders that name them.
  string(APPEND overlay "${TALVOK_SHARED_SECTIONS_MARK}\n")
  string(APPEND segments "${TALVOK_SHARED_SEGMENTS_MARK}\n")
  # Each folder's zeroed data from its start: its members' own, then behind the largest the
  # objects they share (its fixtures), as in an image of the folder alone.
  foreach(part IN LISTS parts)
    string(APPEND overlay "  __folder_${part}_start = ALIGN(__folder_${part}_start, 16);\n"
           "  __folder_${part}_end = __folder_${part}_start;\n")
    foreach(member IN LISTS members_of_${part})
      string(APPEND overlay "  .bss.${member} __folder_${part}_start (NOLOAD) : "
             "AT(__folder_${part}_start) "
             "{ *${group}.shared/${member}/*(.bss .bss.*)  . = MAX(., 4); } :${member}\n"
             "  __folder_${part}_end = MAX(__folder_${part}_end, .);\n")
      string(APPEND segments "  ${member} PT_LOAD FLAGS(6);\n")
    endforeach()
    string(APPEND overlay "  __folder_${part}_bss = ALIGN(__folder_${part}_end, 16);\n"
           "  .bss.folder.${part} __folder_${part}_bss (NOLOAD) : AT(__folder_${part}_bss) "
           "{ *${group}.shared/parts/${part}/*(.bss .bss.*)  . = MAX(., 4); } :folder_${part}\n"
           "  __members_bss_end = MAX(__members_bss_end, .);\n")
    string(APPEND segments "  folder_${part} PT_LOAD FLAGS(6);\n")
  endforeach()
  string(APPEND overlay "  . = __members_bss_end;\n")
  set(bss_line "  .bss : ALIGN(16) {")
  _talvok_replace_text(shared_layout "${layout_text}" "${bss_line}" "${overlay}${bss_line}" ${layout})
  set(segment_line "  image PT_LOAD FLAGS(7);\n")
  _talvok_replace_text(shared_layout "${shared_layout}" "${segment_line}"
                       "${segment_line}${segments}" ${layout})
  get_filename_component(script ${script} ABSOLUTE)
  if(script STREQUAL layout)
    set(text "${shared_layout}")
  else()
    file(READ ${script} script_text)
    _talvok_replace_text(text "${script_text}" "INCLUDE ${layout}" "${shared_layout}" ${script})
  endif()
  set(template ${TALVOK_SHARED_IMAGES_DIR}/${group}.shared/${group}.ld.in)
  file(CONFIGURE OUTPUT ${template} CONTENT "${text}" @ONLY)
  set(${out_var} ${template} PARENT_SCOPE)
endfunction()

# The shared image of a folder's members: their objects with the entries renamed, the choice
# among them, the link and the recompiled units (library <group>_units). Every source is
# compiled once for the image, with the include directories of all members, so that a
# fixture two members list is one object.
function(_talvok_shared_image group)
  foreach(setting imports script libraries dispatched probes members unit_files includes
                  linux_parts)
    get_property(${setting} GLOBAL PROPERTY TALVOK_SHARED_${group}_${setting})
  endforeach()
  list(REMOVE_DUPLICATES includes)
  set(folder ${TALVOK_SHARED_IMAGES_DIR}/${group}.shared)
  file(MAKE_DIRECTORY ${folder}/objects)
  _talvok_guest_includes(library_includes ${libraries} talvok_sdk)
  foreach(member IN LISTS members)
    get_property(sources GLOBAL PROPERTY TALVOK_SHARED_${group}_${member}_sources)
    _talvok_guest_compile(objects ${folder}/objects SOURCES ${sources} INCLUDES
                          ${library_includes} ${PROJECT_SOURCE_DIR}/tests/guest/support ${includes})
    set_property(GLOBAL PROPERTY TALVOK_SHARED_${group}_${member}_objects ${objects})
  endforeach()

  # An object that several members list (a fixture they share) is linked once; each member's
  # own objects are copied with its entry renamed.
  set(all_objects)
  foreach(member IN LISTS members)
    get_property(objects GLOBAL PROPERTY TALVOK_SHARED_${group}_${member}_objects)
    get_property(part GLOBAL PROPERTY TALVOK_SHARED_${group}_${member}_part)
    list(APPEND all_objects ${objects})
    foreach(object IN LISTS objects)
      list(APPEND parts_of_${object} ${part})
    endforeach()
  endforeach()
  set(share_args)
  set(copies)
  set(shared_done)
  foreach(member IN LISTS members)
    get_property(objects GLOBAL PROPERTY TALVOK_SHARED_${group}_${member}_objects)
    get_property(part GLOBAL PROPERTY TALVOK_SHARED_${group}_${member}_part)
    set(member_copies_${member})
    foreach(object IN LISTS objects)
      set(times 0)
      foreach(other IN LISTS all_objects)
        if(other STREQUAL object)
          math(EXPR times "${times} + 1")
        endif()
      endforeach()
      get_filename_component(stem ${object} NAME)
      if(times GREATER 1)
        # An object of one folder's members is laid in that folder's zeroed data, one of
        # several folders' in the zeroed data of all.
        set(parts ${parts_of_${object}})
        list(REMOVE_DUPLICATES parts)
        list(LENGTH parts part_count)
        if(part_count EQUAL 1)
          set(copy ${folder}/parts/${parts}/${stem})
        else()
          set(copy ${folder}/shared/${stem})
        endif()
        list(APPEND member_copies_${member} ${copy})
        if(object IN_LIST shared_done)
          continue()
        endif()
        list(APPEND shared_done ${object})
        string(JOIN "," users ${parts})
        list(APPEND share_args --object - ${users} ${object} ${copy})
      else()
        set(copy ${folder}/${member}/${stem})
        list(APPEND member_copies_${member} ${copy})
        list(APPEND share_args --object ${member} ${part} ${object} ${copy})
      endif()
      get_filename_component(copy_folder ${copy} DIRECTORY)
      file(MAKE_DIRECTORY ${copy_folder})
      list(APPEND copies ${copy})
    endforeach()
  endforeach()
  set(stamp ${folder}/objects.stamp)
  set(share_script ${PROJECT_SOURCE_DIR}/tests/guest/support/share_objects.py)
  _talvok_guest_archives(archives ${libraries} talvok_sdk)
  set(library_args)
  foreach(archive IN LISTS archives)
    list(APPEND library_args --library ${archive})
  endforeach()
  add_custom_command(
    OUTPUT ${stamp} ${copies} ${folder}/${group}.ld
    COMMAND ${Python3_EXECUTABLE} ${share_script} --nm ${TALVOK_GUEST_NM}
            --objcopy ${TALVOK_GUEST_OBJCOPY} --readelf ${TALVOK_GUEST_READELF} --stamp ${stamp} --script-template ${folder}/${group}.ld.in
            --script ${folder}/${group}.ld --sections-mark ${TALVOK_SHARED_SECTIONS_MARK}
            --segments-mark ${TALVOK_SHARED_SEGMENTS_MARK} --code-mark ${TALVOK_SHARED_CODE_MARK}
            ${library_args} ${share_args}
    DEPENDS ${all_objects} ${archives} ${share_script} ${folder}/${group}.ld.in
    COMMENT "Objects of the shared image ${group}"
    VERBATIM)

  _talvok_shared_choice_source(choice_source ${folder}/${group}_choice.c ${group} "${members}"
                               "${members}")
  _talvok_guest_test_support(result_object guest_result.c)
  _talvok_guest_test_support(main_object psp_main.c)
  _talvok_shared_image_script(script_template ${group} "${script}" "${members}")
  set(shared_script ${folder}/${group}.ld)
  set(image ${TALVOK_SHARED_IMAGES_DIR}/${group}_psp.elf)
  _talvok_guest_compile(choice_object ${folder}/objects SOURCES ${choice_source} INCLUDES
                        ${library_includes} ${PROJECT_SOURCE_DIR}/tests/guest/support)
  talvok_add_guest_executable(${group}_image
    OBJECTS ${result_object} ${main_object} ${choice_object} ${copies}
    LINKER_SCRIPT ${shared_script} OUTPUT ${image} MODULE_NAME shared_test_image
    IMPORTS ${imports} INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/tests/guest/support
    LIBRARIES ${libraries})

  # Room for the game's code once and every member's own code.
  set(units 0)
  foreach(count IN LISTS unit_files)
    if(count GREATER units)
      set(units ${count})
    endif()
  endforeach()
  list(LENGTH members member_count)
  math(EXPR units "${units} + 2 * (${member_count} - 1)")
  _talvok_generator_lists(lists "${dispatched}" "${probes}")
  include(RecompiledUnits)
  kelprun_add_recompiled_library(${group}_units ELF ${image} DEPENDS ${group}_image
    NAMESPACE recompiled_${group} PREFIX ${group} UNIT_FILES ${units} ${lists} TEST_IMAGE
    LINK_LIBRARIES test_support)
  list(REMOVE_DUPLICATES linux_parts)
  set(includes ${library_includes} ${PROJECT_SOURCE_DIR}/tests/guest/support ${includes})
  foreach(part IN LISTS linux_parts)
    # A folder's Linux build holds its members built both ways, with their numbers of the image.
    get_property(linux_members GLOBAL PROPERTY TALVOK_SHARED_${group}_${part}_linux_members)
    get_property(linux_sources GLOBAL PROPERTY TALVOK_SHARED_${group}_${part}_linux_sources)
    set(linux_copies)
    foreach(member IN LISTS linux_members)
      list(APPEND linux_copies ${member_copies_${member}})
    endforeach()
    list(REMOVE_DUPLICATES linux_copies)
    _talvok_shared_choice_source(linux_choice ${folder}/${group}_${part}_linux_choice.c ${group}
                                 "${members}" "${linux_members}")
    _talvok_guest_compile(linux_choice_object ${folder}/objects SOURCES ${linux_choice}
                          INCLUDES ${includes})
    _talvok_shared_linux_image(${group}_${part} "${linux_copies}" "${linux_sources}" "${script}"
      "${includes}" "${libraries}" ${linux_choice_object})
  endforeach()
endfunction()

# Writes a shared image's choice among the chosen of its members, numbered from 1 in the
# order of all members, to <file> (its path in out_var): the word guest_test_choice, which
# the code's registration writes, the members' names for the Linux build's start, and the
# test_main that runs the chosen member (with none chosen the run ends with an empty result).
function(_talvok_shared_choice_source out_var file group members chosen)
  set(declarations)
  set(calls)
  set(names)
  set(number 1)
  foreach(member IN LISTS members)
    if(member IN_LIST chosen)
      string(APPEND declarations "void ${member}__test_main(void);\n")
      string(APPEND calls "    case ${number}: ${member}__test_main(); break;\n")
      string(APPEND names "    \"${member}\",\n")
    else()
      string(APPEND names "    \"\",\n")
    endif()
    math(EXPR number "${number} + 1")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "\
/* The test programs of the shared image ${group}; written by CMake. */
#include \"guest_test.h\"

${declarations}
/* In .data, so that nothing clears it between the registration and test_main. */
__attribute__((section(\".data.guest_test_choice\"))) volatile unsigned guest_test_choice = 0;

/* The programs by number from 1 (empty: not in this build), for the Linux build's start. */
extern const char* const guest_test_names[];
const char* const guest_test_names[] = {
${names}    0};

void test_main(void) {
  switch (guest_test_choice) {
${calls}    default: break;
  }
}
" @ONLY)
  set(${out_var} ${file} PARENT_SCOPE)
endfunction()

# The Linux build <name> of a shared image's members of one folder for qemu-mipsel: their
# objects, their Linux stand-ins and the start that picks the program by the name it was
# started as. Its layout may differ from the PSP build's, as a program's own Linux build does.
function(_talvok_shared_linux_image name copies linux_sources script includes libraries
         choice_object)
  set(folder ${TALVOK_SHARED_IMAGES_DIR}/${name}.linux)
  file(MAKE_DIRECTORY ${folder})
  list(REMOVE_DUPLICATES linux_sources)
  _talvok_guest_compile(linux_objects ${folder} SOURCES ${linux_sources} INCLUDES ${includes})
  _talvok_guest_test_support(start_object linux_shared_start.c)
  _talvok_guest_test_support(run_object linux_run.c)
  _talvok_guest_test_support(result_object guest_result.c)
  _talvok_guest_archives(archives ${libraries} talvok_sdk)
  set(linux_elf ${TALVOK_SHARED_IMAGES_DIR}/${name}_linux.elf)
  _talvok_guest_linux_link(${linux_elf} ${script}
    "${start_object};${run_object};${result_object};${choice_object};${copies};${linux_objects}"
    "${archives}")
  add_custom_target(${name}_linux ALL DEPENDS ${linux_elf})
endfunction()

# talvok_add_guest_program_units(<name> [UNIT_FILES <count>] [DISPATCHED <list>] [PROBES <list>])
#   The recompiled units of test program <name>'s PSP build as library <name>_units, whose
#   header <name>_program.h gives `test_support::RecompiledProgram <name>_program()` for
#   run_recompiled or run_booted (tests/support). PSP_ONLY programs have them already. The
#   lists go to the generator as kelprun_add_recompiled_library takes them.
function(talvok_add_guest_program_units name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "UNIT_FILES;DISPATCHED;PROBES" "")
  _talvok_generator_lists(lists "${ARG_DISPATCHED}" "${ARG_PROBES}")
  if(NOT ARG_UNIT_FILES)
    set(ARG_UNIT_FILES 8)
  endif()
  get_target_property(shared ${name} TALVOK_SHARED_IMAGE)
  if(shared)
    return()  # the shared image's units serve it
  endif()
  include(RecompiledUnits)
  get_target_property(psp_elf ${name} TALVOK_PSP_ELF)
  set(header_folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_program)
  kelprun_add_recompiled_library(${name}_units ELF ${psp_elf} DEPENDS ${name}
    NAMESPACE recompiled_${name} PREFIX ${name} UNIT_FILES ${ARG_UNIT_FILES} ${lists} TEST_IMAGE
    LINK_LIBRARIES test_support INCLUDE_DIRECTORIES ${header_folder})
  file(CONFIGURE OUTPUT ${header_folder}/${name}_program.h CONTENT "\
// The recompiled PSP build of the guest test program ${name}; written by CMake.
#pragma once
#include \"${name}_generated.h\"
#include \"support/guest_program_run.h\"

// Registers the program's code (as a program in a shared image is registered and chosen).
inline void ${name}_register_code(kelprun::Runtime& runtime) {
  recompiled_${name}::register_generated_code(runtime);
}

inline test_support::RecompiledProgram ${name}_program() {
  return {\"${psp_elf}\", ${name}_register_code, recompiled_${name}::symbols::sym_guest_result,
          ${TALVOK_GUEST_RESULT_BYTES}};
}
" @ONLY)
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
#   unless the second OUTPUT has the same bytes as the first. The sanitizer folders leave it
#   out: the guest chain takes no host flags, so there it would repeat the normal folder's
#   check, a serial rebuild of minutes.
function(talvok_add_reproducible_build_test test)
  if(KELPRUN_SANITIZE OR KELPRUN_THREAD_SANITIZE)
    return()
  endif()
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

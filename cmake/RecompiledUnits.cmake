include_guard(GLOBAL)

# kelprun_add_recompiled_library(<target> ELF <executable> [DEPENDS <targets or files>...]
#                                NAMESPACE <c++ namespace> [PREFIX <file prefix>]
#                                [UNIT_FILES <count>] [DISPATCHED <list file>] [PROBES <list file>]
#                                [PART_WORDS <count>] [INSTRUMENTED] [TEST_IMAGE]
#                                [LINK_LIBRARIES <libraries>...] [INCLUDE_DIRECTORIES <dirs>...])
#
# Runs kelprun_generate on the executable at build time and builds a static library of the
# recompiled units. The generator always writes UNIT_FILES unit files (empty ones for slots
# without code) plus the wrappers, the registration and <prefix>_generated.h, so the list of
# outputs is known when CMake configures. It rewrites only files whose contents changed, and
# Ninja's restat then recompiles only those. PART_WORDS sets the size (in guest words) of the
# parts a unit body is cut into; tests use a tiny one so that control crosses parts often.
# INSTRUMENTED keeps the sanitizers' instrumentation in the units (see below): the
# translator's own small test programs, where UndefinedBehaviorSanitizer checks every
# translated operation. TEST_IMAGE marks the units of a test program's guest image (see
# below). LINK_LIBRARIES and INCLUDE_DIRECTORIES go to the library and to everything that
# links it.
#
# With KELPRUN_RECOMPILED_UNITS_FROM set to a built build folder of the same sources, a
# library not INSTRUMENTED is not generated nor compiled here: it is that folder's library at
# the same relative place (compiled as there), linking this folder's kelprun. The
# sanitizer folder takes its units so from the normal folder, whose uninstrumented units are
# the same guest code. Before anything links it, a step checks that the units were made from
# this folder's guest executable and stops the build when they were not.
set(KELPRUN_RECOMPILED_UNITS_FROM "" CACHE PATH
    "A built build folder of the same sources whose recompiled units this folder links")

function(kelprun_add_recompiled_library target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "INSTRUMENTED;TEST_IMAGE" "ELF;NAMESPACE;PREFIX;UNIT_FILES;DISPATCHED;PROBES;PART_WORDS"
                        "DEPENDS;LINK_LIBRARIES;INCLUDE_DIRECTORIES")
  if(NOT ARG_ELF OR NOT ARG_NAMESPACE)
    message(FATAL_ERROR "kelprun_add_recompiled_library(${target}): ELF and NAMESPACE are required")
  endif()
  if(NOT ARG_PREFIX)
    set(ARG_PREFIX ${target})
  endif()
  if(NOT ARG_UNIT_FILES)
    set(ARG_UNIT_FILES 8)
  endif()

  if(KELPRUN_RECOMPILED_UNITS_FROM AND NOT ARG_INSTRUMENTED)
    _kelprun_import_recompiled_library(${target} ${ARG_ELF} ${ARG_PREFIX} "${ARG_DEPENDS}")
    target_link_libraries(${target} INTERFACE kelprun ${ARG_LINK_LIBRARIES})
    target_include_directories(${target} INTERFACE ${ARG_INCLUDE_DIRECTORIES})
    return()
  endif()

  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_units)
  set(outputs)
  math(EXPR last "${ARG_UNIT_FILES} - 1")
  foreach(slot RANGE ${last})
    string(LENGTH "${slot}" digits)
    math(EXPR pad "4 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    list(APPEND outputs ${folder}/${ARG_PREFIX}_unit_${zeros}${slot}.cpp)
  endforeach()
  list(APPEND outputs ${folder}/${ARG_PREFIX}_wrappers.cpp ${folder}/${ARG_PREFIX}_registration.cpp
       ${folder}/${ARG_PREFIX}_generated.h)

  set(extra_args)
  set(extra_depends)
  if(ARG_DISPATCHED)
    list(APPEND extra_args --dispatched ${ARG_DISPATCHED})
    list(APPEND extra_depends ${ARG_DISPATCHED})
  endif()
  if(ARG_PROBES)
    list(APPEND extra_args --probes ${ARG_PROBES})
    list(APPEND extra_depends ${ARG_PROBES})
  endif()
  if(ARG_PART_WORDS)
    list(APPEND extra_args --part-words ${ARG_PART_WORDS})
  endif()

  add_custom_command(
    OUTPUT ${outputs}
    COMMAND kelprun_generate --elf ${ARG_ELF} --out ${folder} --prefix ${ARG_PREFIX}
            --namespace ${ARG_NAMESPACE} --unit-files ${ARG_UNIT_FILES} ${extra_args}
    DEPENDS kelprun_generate ${ARG_ELF} ${ARG_DEPENDS} ${extra_depends}
    COMMENT "Generating the recompiled units of ${ARG_ELF}"
    VERBATIM)

  add_library(${target} STATIC ${outputs})
  foreach(dependency IN LISTS ARG_DEPENDS)
    if(TARGET ${dependency})
      add_dependencies(${target} ${dependency})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC kelprun ${ARG_LINK_LIBRARIES})
  target_include_directories(${target} PUBLIC ${folder} ${ARG_INCLUDE_DIRECTORIES})
  # The units of a test image are compiled at -O1: there they compile in a third less time
  # than at -O2, and the tests do not run measurably longer. The game executable's units,
  # which are shipped, stay at -O2, and so do a test image's units that a benchmark links
  # (kelprun_units_as_shipped): a benchmark times the code as shipped.
  set(optimization -O2)
  if(ARG_TEST_IMAGE)
    set_property(TARGET ${target} PROPERTY KELPRUN_TEST_IMAGE_UNITS ON)
    set(optimization $<IF:$<BOOL:$<TARGET_PROPERTY:KELPRUN_UNITS_AS_SHIPPED>>,-O2,-O1>)
  endif()
  # Under AddressSanitizer and UndefinedBehaviorSanitizer (and in the fuzz folder) the units
  # are compiled without that instrumentation and at -O1: instrumented they took twelve times
  # as long to compile, and there a guest access out of range is caught by the checked
  # guest-memory layout, which those builds always take, not by the sanitizer. The fuzz
  # folder keeps the coverage counters, which steer the fuzzers through guest paths. The host
  # code around the units stays fully instrumented; ThreadSanitizer keeps the units
  # instrumented, since render threads read the memory they write.
  set(sanitize)
  if((KELPRUN_SANITIZE OR KELPRUN_FUZZ) AND NOT ARG_INSTRUMENTED)
    set(optimization -O1)
    set(sanitize -fno-sanitize=address,undefined)
  endif()
  # Nor do the fuzz folder's units trace their indirect calls (each guest call is one): the
  # fuzzers feed those traces only to the value profile, which they are not run with, and
  # tracing them cost the booted fuzzers a twentieth of their inputs.
  if(KELPRUN_FUZZ AND NOT ARG_INSTRUMENTED)
    list(APPEND sanitize -fno-sanitize-coverage=indirect-calls)
  endif()
  # Guest arithmetic stays exact: no contraction into fused operations, no fast-math.
  # Warnings are the generator's business, not the build's.
  target_compile_options(${target} PRIVATE ${optimization} -g0 -ffp-contract=off -fno-fast-math
                         -w ${sanitize})
  # The entry wrappers carry no coverage in the fuzz folder: each is one call into a body whose
  # own counters mark the same entry, and their compares test the runtime's switches, the same
  # in every input. Traced, they cost the booted fuzzers up to a tenth of their inputs.
  if(KELPRUN_FUZZ)
    set_source_files_properties(${folder}/${ARG_PREFIX}_wrappers.cpp PROPERTIES COMPILE_OPTIONS
                                -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()

# kelprun_units_as_shipped(<targets>...)
#
# Compiles the test images' units that the targets link, directly or through the libraries
# they link, at -O2 like the game executable's: for the benchmarks, which time them. It looks
# once the whole tree has been read and the shared images (made then too) are there; the
# targets go in as text, since a deferred call reads its arguments when it runs.
# A folder that builds the benchmarks only to keep them compiling and never runs them (CI's)
# turns KELPRUN_BENCHMARK_UNITS_AS_SHIPPED off: its test images' units all stay at -O1.
option(KELPRUN_BENCHMARK_UNITS_AS_SHIPPED
       "Compile the test images' units that benchmarks link at -O2, as shipped" ON)
function(kelprun_units_as_shipped)
  if(NOT KELPRUN_BENCHMARK_UNITS_AS_SHIPPED)
    return()
  endif()
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _kelprun_units_as_shipped [[${ARGN}]])")
endfunction()

function(_kelprun_units_as_shipped targets)
  set(pending ${targets})
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    if(NOT TARGET "${item}")
      continue()  # a file, a flag, a generator expression or a directory marker
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(test_image ${item} KELPRUN_TEST_IMAGE_UNITS)
    if(test_image)
      set_property(TARGET ${item} PROPERTY KELPRUN_UNITS_AS_SHIPPED ON)
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(linked ${item} ${property})
      if(linked)
        list(APPEND pending ${linked})
      endif()
    endforeach()
  endwhile()
endfunction()

# The library <target> of KELPRUN_RECOMPILED_UNITS_FROM at this folder's relative place, with
# its generated header folder, behind the check that its units were made from `elf` (the
# digest its header records against this folder's executable, once `depends` have built it).
function(_kelprun_import_recompiled_library target elf prefix depends)
  file(RELATIVE_PATH place ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(from ${KELPRUN_RECOMPILED_UNITS_FROM}/${place})
  set(archive ${from}/${CMAKE_STATIC_LIBRARY_PREFIX}${target}${CMAKE_STATIC_LIBRARY_SUFFIX})
  set(header_folder ${from}/${target}_units)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${archive})
  target_include_directories(${target} INTERFACE ${header_folder})
  add_custom_target(${target}_same_image
    COMMAND ${CMAKE_COMMAND} -DIMAGE=${elf} -DHEADER=${header_folder}/${prefix}_generated.h
            -DARCHIVE=${archive} -P ${PROJECT_SOURCE_DIR}/cmake/CheckUnitsImage.cmake
    COMMENT "Checking that the units of ${target} were made from ${elf}"
    VERBATIM)
  foreach(dependency IN LISTS depends)
    if(TARGET ${dependency})
      add_dependencies(${target}_same_image ${dependency})
    endif()
  endforeach()
  add_dependencies(${target} ${target}_same_image)
endfunction()

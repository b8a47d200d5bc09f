# The optimization each kind of recompiled units is compiled at: the game executable's at -O2,
# a test image's at -O1, and a test image's that a benchmark links at -O2, whether the
# benchmark links it directly, by an alias, through libraries of another folder (an interface
# library, a static one privately), from another folder, or names it before it exists, as the
# shared images are made at the end of the tree; with KELPRUN_BENCHMARK_UNITS_AS_SHIPPED off,
# every test image's at -O1.
# A small project is configured, not built. -DMODULES=<cmake folder> -DOUT=<scratch folder>
set(folder ${OUT}/units_optimization_check)
file(REMOVE_RECURSE ${folder})
file(WRITE ${folder}/source/host.cpp "int host_code() { return 0; }\n")
file(WRITE ${folder}/source/other/CMakeLists.txt "\
add_library(chain STATIC ../host.cpp)
target_link_libraries(chain PRIVATE timed_through)
add_library(chain_front INTERFACE)
target_link_libraries(chain_front INTERFACE chain)
add_library(units_alias ALIAS timed_by_alias)
target_link_libraries(bench PRIVATE timed_from_another_folder)
")
file(WRITE ${folder}/source/CMakeLists.txt "\
cmake_minimum_required(VERSION 3.25)
project(units_optimization_check CXX)
list(APPEND CMAKE_MODULE_PATH [[${MODULES}]])
include(RecompiledUnits)
add_library(kelprun INTERFACE)
add_executable(kelprun_generate IMPORTED)
set_target_properties(kelprun_generate PROPERTIES IMPORTED_LOCATION \${CMAKE_COMMAND})
function(units name)
  kelprun_add_recompiled_library(\${name} ELF \${CMAKE_BINARY_DIR}/image.elf NAMESPACE \${name}
                                 UNIT_FILES 1 \${ARGN})
endfunction()
units(shipped)
units(tested TEST_IMAGE)
units(timed_direct TEST_IMAGE)
units(timed_through TEST_IMAGE)
units(timed_by_alias TEST_IMAGE)
units(timed_from_another_folder TEST_IMAGE)
cmake_language(DEFER CALL units timed_made_late TEST_IMAGE)
add_executable(bench host.cpp)
add_subdirectory(other)
target_link_libraries(bench PRIVATE timed_direct chain_front units_alias timed_made_late)
kelprun_units_as_shipped(bench)
add_executable(test_program host.cpp)
target_link_libraries(test_program PRIVATE tested shipped)
")
# configured <setting> <out_var>: the project's Ninja file with the benchmarks' setting.
function(configured setting out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${folder}/source -B ${folder}/build-${setting} -G Ninja
                          -DKELPRUN_BENCHMARK_UNITS_AS_SHIPPED=${setting}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The project did not configure: ${output}")
  endif()
  file(READ ${folder}/build-${setting}/build.ninja ninja)
  set(${out_var} "${ninja}" PARENT_SCOPE)
endfunction()
configured(ON ninja_ON)
configured(OFF ninja_OFF)

# Case: the benchmarks' setting, units, the optimization their unit is compiled at.
set(cases ON|shipped|-O2 ON|tested|-O1 ON|timed_direct|-O2 ON|timed_through|-O2
          ON|timed_by_alias|-O2 ON|timed_from_another_folder|-O2 ON|timed_made_late|-O2
          OFF|shipped|-O2 OFF|tested|-O1 OFF|timed_direct|-O1 OFF|timed_through|-O1
          OFF|timed_made_late|-O1)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 setting)
  list(GET fields 1 units)
  list(GET fields 2 expected)
  if(NOT ninja_${setting} MATCHES "${units}_unit_0000\\.cpp\\.o: CXX_COMPILER__${units}_[^\n]*\n[^\n]*\n  FLAGS = ([^\n]*)")
    message(FATAL_ERROR "No compile of the unit of ${units}")
  endif()
  set(flags "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "-O[0-9s]" levels "${flags}")
  if(NOT levels STREQUAL expected)
    message(FATAL_ERROR "With the benchmarks' setting ${setting}, the units of ${units} are compiled with ${flags}, not at ${expected}")
  endif()
endforeach()

# kelprun_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# Builds a libFuzzer target into <build>/fuzz/ when KELPRUN_FUZZ is on; the `fuzzers`
# target builds them all.
if(NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()

function(kelprun_add_fuzzer name)
  cmake_parse_arguments(FZ "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KELPRUN_FUZZ)
    return()
  endif()
  add_executable(${name} ${FZ_SOURCES})
  target_link_libraries(${name} PRIVATE ${FZ_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${name})
endfunction()

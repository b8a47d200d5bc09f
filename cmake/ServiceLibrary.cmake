# talvok_add_service_library(<name>
#     [SOURCES <files...>]        default: every .cpp under src/, sub-folders included
#     [PUBLIC <targets...>] [PRIVATE <targets...>]
#     [NO_TESTS] [TEST_SOURCES <files...>] [TEST_LIBS <targets...>]
#     [TEST_PROPERTIES <ctest properties...>]
#     [FUZZERS <names...>] [FUZZ_LIBS <targets...>])
#
# One library of the folder that calls it: a static library with include/ as its interface and
# src/ as the root of its private headers ("raster/span_lanes.h"); its tests (default: the
# .cpp files directly in tests/) as <name>_tests, which see src/ too, with each test case a
# ctest test; and one libFuzzer target per name in FUZZERS, built from fuzz/<name>.cpp. Paths
# are relative to the calling folder.
function(talvok_add_service_library name)
  cmake_parse_arguments(SL "NO_TESTS" ""
                        "SOURCES;PUBLIC;PRIVATE;TEST_SOURCES;TEST_LIBS;TEST_PROPERTIES;FUZZERS;FUZZ_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT SL_SOURCES)
    file(GLOB_RECURSE SL_SOURCES CONFIGURE_DEPENDS ${dir}/src/*.cpp)
  endif()
  add_library(${name} STATIC ${SL_SOURCES})
  if(EXISTS ${dir}/include)
    target_include_directories(${name} PUBLIC ${dir}/include)
  endif()
  if(EXISTS ${dir}/src)
    target_include_directories(${name} PRIVATE ${dir}/src)
  endif()
  target_link_libraries(${name} PUBLIC ${SL_PUBLIC} PRIVATE ${SL_PRIVATE})

  if(NOT SL_NO_TESTS)
    if(NOT SL_TEST_SOURCES)
      file(GLOB SL_TEST_SOURCES CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    endif()
    if(SL_TEST_SOURCES)
      add_executable(${name}_tests ${SL_TEST_SOURCES})
      target_include_directories(${name}_tests PRIVATE ${dir}/src)
      target_link_libraries(${name}_tests PRIVATE ${name} ${SL_TEST_LIBS} GTest::gtest_main)
      if(SL_TEST_PROPERTIES)
        gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES ${SL_TEST_PROPERTIES})
      else()
        gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
      endif()
    endif()
  endif()

  foreach(fuzzer IN LISTS SL_FUZZERS)
    kelprun_add_fuzzer(${fuzzer} SOURCES ${dir}/fuzz/${fuzzer}.cpp LIBS ${name} ${SL_FUZZ_LIBS})
    if(TARGET ${fuzzer})
      target_include_directories(${fuzzer} PRIVATE ${dir}/src)
    endif()
  endforeach()
endfunction()

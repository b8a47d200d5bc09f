include_guard(GLOBAL)

# The test programs' own sources are compiled with TALVOK_TEST_COMPILE_OPTIONS after the build
# type's flags: -O1 -g1 by default in an optimised build, -O0 -g1 in a Debug one (also where a
# sanitized Debug build optimises the code under test). Full debug information and -O2 took two
# fifths of a test source's compile time, and the code under test, in its libraries, keeps the
# build type's flags. Empty keeps the build type's.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(_talvok_test_default -O0 -g1)
else()
  set(_talvok_test_default -O1 -g1)
endif()
set(TALVOK_TEST_COMPILE_OPTIONS "${_talvok_test_default}" CACHE STRING
    "Compile options of the test programs' own sources")

# The test programs' own sources are compiled in unity batches of TALVOK_TEST_UNITY_BATCH files
# (CMake's unity build), so that GoogleTest and the project's headers are parsed once a batch
# rather than once a file: batches of 8 took a third of the processor time of the files alone
# and a compile stays well below 1 GB; 16 saved hardly more for longer single compiles. 0
# compiles each source alone.
set(TALVOK_TEST_UNITY_BATCH 8 CACHE STRING
    "Test sources compiled together in one unity batch (0: each alone)")
# talvok_apply_test_compile_options(<directory>): every executable at or below the folder
# that links GoogleTest takes the options and the unity batches.
function(talvok_apply_test_compile_options directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND libraries MATCHES "GTest::")
      target_compile_options(${target} PRIVATE ${TALVOK_TEST_COMPILE_OPTIONS})
      if(TALVOK_TEST_UNITY_BATCH GREATER 0)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                              UNITY_BUILD_BATCH_SIZE ${TALVOK_TEST_UNITY_BATCH})
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    talvok_apply_test_compile_options(${subdirectory})
  endforeach()
endfunction()

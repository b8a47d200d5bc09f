include_guard(GLOBAL)

# talvok_thread_sanitizer_tests(<test program> SOURCES <test files...> [LIBS <libraries...>])
#
# The ThreadSanitizer folder runs only the threaded tests of some test programs (scripts/test.sh
# picks them by name). There such a program is built from the test files that hold them alone,
# so that its other test files are not compiled under ThreadSanitizer; with LIBS it links only
# those libraries (and GoogleTest's main), so that the libraries only the other files need are
# not compiled there either. Every other folder keeps the whole program. The paths are relative
# to the calling folder. The few files are compiled each alone: unity batches of another choice
# of files could meet names that the whole program's batches keep apart.
function(talvok_thread_sanitizer_tests target)
  if(NOT KELPRUN_THREAD_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBS")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "talvok_thread_sanitizer_tests(${target}): SOURCES are required")
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${ARG_SOURCES})
  set_source_files_properties(${ARG_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  if(ARG_LIBS)
    set_property(TARGET ${target} PROPERTY LINK_LIBRARIES ${ARG_LIBS} GTest::gtest_main)
  endif()
endfunction()

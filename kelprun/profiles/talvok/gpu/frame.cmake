# The picture filters' kernels, part of talvok_gpu: float arithmetic without fused
# multiply-adds, so that every thread count and every build gives the same bits.
set(TALVOK_POST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/src/post/post_kernels.cpp)
target_sources(talvok_gpu PRIVATE ${TALVOK_POST_SOURCES})
set_source_files_properties(${TALVOK_POST_SOURCES} PROPERTIES COMPILE_OPTIONS -ffp-contract=off)

kelprun_add_fuzzer(fuzz_gpu_switches SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_gpu_switches.cpp LIBS talvok_gpu)

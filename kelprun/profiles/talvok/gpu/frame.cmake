# The picture filters' kernels: float arithmetic without fused multiply-adds, so that every
# thread count and every build gives the same bits.
set(TALVOK_POST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/src/post/post_kernels.cpp)
set_source_files_properties(${TALVOK_POST_SOURCES} PROPERTIES COMPILE_OPTIONS -ffp-contract=off)

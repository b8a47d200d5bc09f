# The software rasterizer's files, and the 2D exact path's span preparation that must step the
# same numbers. All of them are compiled without fused
# multiply-adds so that the one-pixel loop, the wide spans and the GPU's spans give the same bits; the spans are
# compiled for their instruction sets and called only where the processor has them.
set(TALVOK_SOFT_RASTER_DIR ${CMAKE_CURRENT_LIST_DIR}/src/raster)
set(TALVOK_SOFT_RASTER_SOURCES
  ${TALVOK_SOFT_RASTER_DIR}/pixel_pipeline.cpp
  ${TALVOK_SOFT_RASTER_DIR}/soft_primitives.cpp
  ${TALVOK_SOFT_RASTER_DIR}/soft_render.cpp
  ${TALVOK_SOFT_RASTER_DIR}/span_fill_sse41.cpp
  ${TALVOK_SOFT_RASTER_DIR}/span_fill_avx2.cpp
  ${TALVOK_SOFT_RASTER_DIR}/span_fill_avx512.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/native/batch_2d.cpp)
set_source_files_properties(${TALVOK_SOFT_RASTER_SOURCES} PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
set_property(SOURCE ${TALVOK_SOFT_RASTER_DIR}/span_fill_sse41.cpp APPEND PROPERTY COMPILE_OPTIONS -msse4.1)
set_property(SOURCE ${TALVOK_SOFT_RASTER_DIR}/span_fill_avx2.cpp APPEND PROPERTY COMPILE_OPTIONS -mavx2)
set_property(SOURCE ${TALVOK_SOFT_RASTER_DIR}/span_fill_avx512.cpp APPEND PROPERTY COMPILE_OPTIONS
             -mavx512f -mavx512bw -mavx512dq)
# gcc leaves float-to-integer overflow out of -fsanitize=undefined; the rasterizer converts
# floats everywhere, so its sanitized build checks that too.
if(KELPRUN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_property(SOURCE ${TALVOK_SOFT_RASTER_SOURCES} APPEND PROPERTY COMPILE_OPTIONS
               -fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow)
endif()

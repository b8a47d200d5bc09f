// Compiled with -mavx512f -mavx512bw -mavx512dq: sixteen pixels at a time.
#include "raster/wide_lanes_avx512.h"
#include "raster/span_lanes.h"

namespace talvok {

void span_fill_avx512(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                      const SpanRow& row) {
  span_fill<LanesAvx512>(s, v0, v1, v2, row);
}

}  // namespace talvok

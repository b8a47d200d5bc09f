// Compiled with -msse4.1: four pixels at a time.
#include "raster/wide_lanes_sse41.h"
#include "raster/span_lanes.h"

namespace talvok {

void span_fill_sse41(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                     const SpanRow& row) {
  span_fill<LanesSse41>(s, v0, v1, v2, row);
}

}  // namespace talvok

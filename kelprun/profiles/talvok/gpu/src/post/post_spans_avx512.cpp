// Compiled with -mavx512f -mavx512bw -mavx512dq: sixteen pixels at a time.
#include "post/post_lanes.h"

namespace talvok {

PostSpans post_spans_avx512() { return post_spans_of<16>(); }

}  // namespace talvok

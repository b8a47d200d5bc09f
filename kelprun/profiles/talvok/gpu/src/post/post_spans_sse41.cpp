// Compiled with -msse4.1: four pixels at a time.
#include "post/post_lanes.h"

namespace talvok {

PostSpans post_spans_sse41() { return post_spans_of<4>(); }

}  // namespace talvok

// Compiled with -mavx2: eight pixels at a time.
#include "post/post_lanes.h"

namespace talvok {

PostSpans post_spans_avx2() { return post_spans_of<8>(); }

}  // namespace talvok

#pragma once
#include <optional>
#include <string_view>

#include "kelprun/types.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/gpu/span_paths.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The frames whose picture is made even without a window (TALVOK_RENDER_FRAMES).
struct RenderFrames {
  bool on = false;
  kelprun::u64 first = 0;
  kelprun::u64 last = 0;
  bool contains(kelprun::u64 frame) const { return on && frame >= first && frame <= last; }
};

// "first" or "first:last", decimal; last defaults to first. Nothing for other text.
std::optional<RenderFrames> parse_render_frames(std::string_view text);

// The GPU state's part that the software rasterizer and the frame end keep.
struct SoftRasterState {
  kelprun::Runtime* runtime = nullptr;  // bound by gpu_init
  SpanPaths spans;
  RenderFrames render_frames;
  RasterStatistics statistics;
  kelprun::u64 rendered_frames = 0;
};

}  // namespace talvok

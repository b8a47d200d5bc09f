// The 2D exact path's spans against the software rasterizer on raw floats (NaN, infinities and
// huge values included): one triangle or rectangle under a scissor, drawn by software into a
// small 5551 target; every pixel software fills must be one the batch covers and no other, and
// every span's weight pairs must lie inside the batch's list. A difference stops the run.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "talvok/gpu/batch_2d.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/soft_render.h"

namespace {

using kelprun::u32;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

talvok::DrawVertex read_vertex(FuzzedDataProvider& in) {
  talvok::DrawVertex v;
  const bool small = in.ConsumeBool();
  v.x = small ? in.ConsumeFloatingPointInRange(-16.0f, 80.0f) : in.ConsumeFloatingPoint<float>();
  v.y = small ? in.ConsumeFloatingPointInRange(-16.0f, 64.0f) : in.ConsumeFloatingPoint<float>();
  v.q = 1;
  v.r = v.g = v.b = v.a = 255;  // every covered pixel becomes 0xFFFF
  return v;
}

// Whether the batch's one primitive covers (x, y), its spans checked against the weight list.
bool covered(const talvok::Batch2DLists& lists, int x, int y) {
  const talvok::Batch2DPrim& p = lists.prims.front();
  if (x < p.box[0] || x > p.box[2] || y < p.box[1] || y > p.box[3]) return false;
  if (p.kind[0] != 0) return true;
  const talvok::Batch2DSpan& row = lists.spans.at(static_cast<std::size_t>(p.kind[2] + y - p.box[1]));
  if (row.lo > row.hi) return false;
  if (2 * (row.checkpoint + static_cast<u32>(row.hi - row.lo) / 16) >= lists.weights.size()) std::abort();
  return x >= row.lo && x <= row.hi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  static const bool one_thread = [] {
    talvok::render_pool().start(1);
    return true;
  }();
  (void)one_thread;
  std::vector<kelprun::u8> colour(static_cast<std::size_t>(kWidth) * kHeight * 2, 0);
  talvok::DrawState s;
  s.target.colour = colour.data();
  s.target.colour_stride = kWidth;
  s.target.rows = kHeight;
  s.target.format = 1;
  s.scissor.scissor_left = in.ConsumeIntegralInRange(0, kWidth - 1);
  s.scissor.scissor_top = in.ConsumeIntegralInRange(0, kHeight - 1);
  s.scissor.scissor_right = in.ConsumeIntegralInRange(s.scissor.scissor_left, kWidth - 1);
  s.scissor.scissor_bottom = in.ConsumeIntegralInRange(s.scissor.scissor_top, kHeight - 1);
  s.flags.flat = in.ConsumeBool() ? 1 : 0;
  talvok::DrawRecord record;
  record.rectangle = in.ConsumeBool() ? 1 : 0;
  for (talvok::DrawVertex& v : record.vertices) v = read_vertex(in);
  talvok::Batch2DLists lists;
  const auto& v = record.vertices;
  const int appended = record.rectangle != 0 ? talvok::batch_2d_rectangle(lists, s, v[0], v[1])
                                             : talvok::batch_2d_triangle(lists, s, v[0], v[1], v[2]);
  talvok::DrawList draws;
  draws.append(record);
  talvok::RasterStatistics statistics;
  talvok::soft_render_draws(draws, {s}, statistics);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 2;
      const bool drawn = colour[i] != 0 || colour[i + 1] != 0;
      if (drawn != (appended != 0 && covered(lists, x, y))) std::abort();
    }
  }
  return 0;
}

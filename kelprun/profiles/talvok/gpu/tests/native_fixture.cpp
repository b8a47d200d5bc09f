/*
 * Draws one test case twice, through the renderer's flush and through the software rasterizer, and
 * sorts the pixels where the two pictures differ. Each draw first makes or takes a run's pixel
 * buffers, then aims copies of the case's states at them and scales its positions, so the case
 * itself stays unchanged. The flush route goes through the global GPU state and reports which path
 * drew; the software route uses lists of its own. Pixels near primitive or scissor edges are
 * counted apart from the inner ones.
 */
#include "native_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok::native_test {

// Without depth the depth vector stays empty, and aim then hands out a null depth pointer.
NativeRun blank_run(const NativeCase& c, int scale) {
  NativeRun run;
  run.width = 480 * scale;
  run.height = 272 * scale;
  const std::size_t pixels = static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height);
  run.colour.assign(pixels, c.background);
  if (c.with_depth) run.depth.assign(pixels, c.depth_background);
  return run;
}

namespace {

DrawList scaled(const DrawList& draws, int scale) {
  DrawList out;
  // The record is taken by value, so scaling leaves the case's own vertices alone and it can be
  // drawn again at another scale.
  for (DrawRecord record : draws) {
    for (DrawVertex& v : record.vertices) {
      v.x *= static_cast<float>(scale);
      v.y *= static_cast<float>(scale);
    }
    out.append(record);
  }
  return out;
}

// The case's states aimed at the run's buffers and its draws at the render scale.
void aim(const NativeCase& c, int scale, NativeRun& run, std::vector<DrawState>& states, DrawList& draws) {
  states = c.states;
  for (DrawState& state : states) {
    DrawTarget& t = state.target;
    // The states now hold raw pointers into the run's vectors, so the run must not be resized or
    // destroyed while they are in use.
    t.colour = reinterpret_cast<u8*>(run.colour.data());
    t.depth = c.with_depth ? run.depth.data() : nullptr;
    t.colour_stride = t.depth_stride = static_cast<u32>(run.width);
    t.format = 1;
    t.rows = run.height;
    t.colour_address = 0x04000000;
    t.depth_address = c.with_depth ? 0x04088000 : 0;
    DrawScissor& scissor = state.scissor;
    scissor.scissor_left *= scale;
    scissor.scissor_top *= scale;
    // The right and bottom limits are inclusive: 479 at scale 2 becomes (479 + 1) * 2 - 1 = 959,
    // where plain multiplying would give 958 and lose the last column.
    scissor.scissor_right = (scissor.scissor_right + 1) * scale - 1;
    scissor.scissor_bottom = (scissor.scissor_bottom + 1) * scale - 1;
  }
  draws = scaled(c.draws, scale);
}

// Projects the point onto the segment and clamps to its ends; a zero-length segment counts as its
// start point. Distances are compared squared, so 2.25 stands for 1.5 pixels.
bool near_segment(float px, float py, const DrawVertex& a, const DrawVertex& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = dx * dx + dy * dy;
  float t = length > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
  return ex * ex + ey * ey <= 2.25f;  // within a pixel of the edge, measured from the pixel's centre
}

// The pixels within one pixel of a primitive's edge (or of the scissor's).
std::vector<bool> edge_mask(const NativeCase& c, int scale, int width, int height) {
  std::vector<bool> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
  std::vector<DrawState> states;
  DrawList draws;
  NativeRun dummy = blank_run(c, scale);
  aim(c, scale, dummy, states, draws);
  for (const DrawRecord& record : draws) {
    std::array<DrawVertex, 4> corners;
    int count = 3;
    const auto& v = record.vertices;
    if (record.rectangle != 0) {
      // A rectangle record carries two opposite corners. The other two are filled in so that the
      // four run round the outline, and joining neighbours gives its sides, not a diagonal.
      corners = {v[0], v[0], v[1], v[1]};
      corners[1].x = v[1].x;
      corners[3].x = v[0].x;
      count = 4;
    } else {
      // The fourth corner is only padding; count stays 3, so it is never read.
      corners = {v[0], v[1], v[2], v[2]};
    }
    const DrawScissor& scissor = states[record.state_index].scissor;
    float lo_x = 1e30f, hi_x = -1e30f, lo_y = 1e30f, hi_y = -1e30f;
    for (int i = 0; i < count; ++i) {
      lo_x = std::min(lo_x, corners[i].x);
      hi_x = std::max(hi_x, corners[i].x);
      lo_y = std::min(lo_y, corners[i].y);
      hi_y = std::max(hi_y, corners[i].y);
    }
    // The box reaches two pixels past the primitive to hold the 1.5 pixel band, and is clamped to
    // the target.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo_x)) - 2), x1 = std::min(width - 1, static_cast<int>(hi_x) + 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo_y)) - 2), y1 = std::min(height - 1, static_cast<int>(hi_y) + 2);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        bool near = std::abs(x - scissor.scissor_left) <= 1 || std::abs(x - scissor.scissor_right) <= 1 ||
                    std::abs(y - scissor.scissor_top) <= 1 || std::abs(y - scissor.scissor_bottom) <= 1;
        for (int i = 0; i < count && !near; ++i) near = near_segment(px, py, corners[i], corners[(i + 1) % count]);
        if (near) mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = true;
      }
    }
  }
  return mask;
}

// Channels are compared one by one because neighbouring words can be far apart in colour: 0x001F
// and 0x0020 differ by 1 as numbers, but their lowest channels are 31 and 0. The top bit must
// match exactly.
bool within_one_step(u16 a, u16 b) {
  if ((a & 0x8000) != (b & 0x8000)) return false;
  for (int shift = 0; shift < 15; shift += 5) {
    if (std::abs(((a >> shift) & 31) - ((b >> shift) & 31)) > 1) return false;
  }
  return true;
}

}  // namespace

void NativeFixture::SetUp() {
  setenv("VK_ICD_FILENAMES", TALVOK_LAVAPIPE_ICD, 1);
  setenv("TALVOK_VULKAN_VALIDATE", "1", 1);
  reset_vulkan_for_tests();
  reset_gpu_state();
  gpu_state().captures.settings = &settings_;
  gpu_state().raster.runtime = &runtime_;
  testing::internal::CaptureStdout();
  const bool started = vulkan_start(nullptr);
  testing::internal::GetCapturedStdout();
  // Asserted after the capture has ended, since a fatal failure returns at once and would leave
  // stdout captured.
  ASSERT_TRUE(started);
  VulkanPathState& v = gpu_state().vulkan;
  v.running = v.draw_2d = v.native_on = true;
}

void NativeFixture::TearDown() {
  testing::internal::CaptureStdout();
  vulkan_stop();
  testing::internal::GetCapturedStdout();
  // Read after the stop and not fatal, so the state is still reset when errors were counted.
  EXPECT_EQ(vulkan_validation_errors(), 0u) << "the validation layer reported errors";
  reset_gpu_state();
}

NativeRun NativeFixture::draw_native(const NativeCase& c, int scale) {
  NativeRun run = blank_run(c, scale);
  draw_native_into(c, scale, run);
  return run;
}

void NativeFixture::draw_native_into(const NativeCase& c, int scale, NativeRun& run) {
  EXPECT_EQ(draw_flushed(c, scale, run), 4u) << c.name << ": the native path did not draw it";
}

u32 NativeFixture::draw_flushed(const NativeCase& c, int scale, NativeRun& run) {
  settings_.live.render_scale = scale;
  FrameDrawLists& lists = gpu_state().draw.lists;
  aim(c, scale, run, lists.states, lists.draws);
  lists.in_between_draws = scaled(c.in_between_draws, scale);
  // Cleared first so that the returned bits come from this flush alone.
  gpu_state().vulkan.render_path_flags = 0;
  flush_draws(runtime_);
  return gpu_state().vulkan.render_path_flags;
}

NativeRun NativeFixture::draw_software(const NativeCase& c, int scale) {
  settings_.live.render_scale = scale;
  NativeRun run = blank_run(c, scale);
  std::vector<DrawState> states;
  DrawList draws;
  aim(c, scale, run, states, draws);
  RasterStatistics statistics;
  soft_render_draws(draws, states, statistics);
  return run;
}

// Both runs must have the same size, as one index walks both. Only colour is compared, and near
// edges any difference counts, even a single step.
Comparison NativeFixture::compare(const NativeCase& c, int scale, const NativeRun& vulkan, const NativeRun& software) {
  Comparison result;
  const std::vector<bool> near = edge_mask(c, scale, vulkan.width, vulkan.height);
  for (std::size_t i = 0; i < vulkan.colour.size(); ++i) {
    const u16 a = vulkan.colour[i], b = software.colour[i];
    if (near[i]) {
      if (a != b) ++result.near_edges_differing;
      continue;
    }
    ++result.inner;
    if (a == b) continue;
    if (within_one_step(a, b)) {
      ++result.inner_within_one;
      continue;
    }
    if (result.inner_further == 0) {
      // The index is turned back into a position: 53105 at width 480 is (305, 110).
      char text[96];
      std::snprintf(text, sizeof text, "at (%zu, %zu): Vulkan %04X, software %04X", i % static_cast<std::size_t>(vulkan.width),
                    i / static_cast<std::size_t>(vulkan.width), a, b);
      result.first_inner_difference = text;
    }
    ++result.inner_further;
  }
  return result;
}

}  // namespace talvok::native_test

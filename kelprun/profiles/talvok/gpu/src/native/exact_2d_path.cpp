/*
 * Draws a frame's collected draw list through Vulkan, one batch for each run of neighbouring draws
 * with the same colour target, once exact_path_refusal has found no obstacle. With verification
 * on, Vulkan draws into copies while the software renderer draws the real targets, and the two are
 * compared. Without it Vulkan draws into the targets directly and software adds the depth clears.
 * If Vulkan fails, vulkan_2d_frame returns false and leaves in the list the draws that software
 * still has to do.
 */
#include "talvok/gpu/exact_2d_path.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "kelprun/env.h"
#include "talvok/gpu/batch_2d.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/gpu/surface.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

constexpr u32 kPathSoftware = 2;
constexpr u32 kPathNative = 4;

// The batch under construction, kept with its capacity, and the flush's verification copies by
// target.
struct ExactPathLists {
  Batch2DLists batch;
  std::map<const u8*, std::vector<u16>> copies;
};
ExactPathLists& exact_lists() {
  static ExactPathLists lists;
  return lists;
}

// Reads the environment once and caches the result in the Vulkan state. An unset variable counts
// as 0, which makes exact_path_refusal turn down render scales of 1 and up.
int exact_scale() {
  VulkanPathState& v = gpu_state().vulkan;
  if (!v.exact_scale) v.exact_scale = static_cast<int>(kelprun::env_unsigned("TALVOK_VULKAN_EXACT_SCALE").value_or(0));
  return *v.exact_scale;
}

// Returns null for a draw the path can take, else the reason as text. The order matters: clears
// skip the later tests, so one with a depth test set is still accepted, and untextured draws skip
// the texture tests.
const char* draw_refusal(const DrawState& s) {
  if (s.target.format != 1) return "a framebuffer that is not 5551";
  if (s.flags.clear != 0) return nullptr;
  if (s.flags.perspective != 0) return "3D draws";
  if (s.flags.depth_test != 0) return "2D draws with a depth test";
  if (s.texture.bilinear != 0) return "2D draws with bilinear filtering";
  if (s.flags.textured == 0) return nullptr;
  if (s.texture.hd != 0) return "an HD replacement texture";
  if (s.texture.texture_scale != 1 || s.texture.surface_texture != 0) return "a framebuffer used as a texture";
  return nullptr;
}

bool same_target(const DrawState& a, const DrawState& b) {
  return a.target.colour == b.target.colour && a.target.colour_stride == b.target.colour_stride;
}

// Software drew the whole list into the real targets: each copy (Vulkan's pixels) is compared
// with its target, the frame's first difference kept as text.
void compare_copies(const FrameDrawLists& lists, VulkanPathState& v) {
  for (const auto& [colour, copy] : exact_lists().copies) {
    std::size_t row_width = copy.size();
    for (const DrawRecord& record : lists.draws) {
      const DrawState& s = lists.states[record.state_index];
      if (s.target.colour == colour) row_width = s.target.colour_stride;
    }
    // The width is used only to turn an index into x and y for the text; 1 avoids dividing by
    // zero.
    if (row_width == 0) row_width = 1;
    const auto* software = reinterpret_cast<const u16*>(colour);
    v.pixels_compared += copy.size();
    for (std::size_t j = 0; j < copy.size(); ++j) {
      if (copy[j] == software[j]) continue;
      // The post-increment counts every differing pixel, while only the one that finds the counter
      // at 0 goes on to write the text.
      if (v.pixels_differing_this_frame++ != 0) continue;
      char text[96];
      std::snprintf(text, sizeof text, "first at (%zu, %zu): Vulkan %04X, software %04X", j % row_width,
                    j / row_width, copy[j], software[j]);
      v.first_difference = text;
    }
  }
}

// Without verification the colour stays as Vulkan drew it; software clears the depth of the
// clears that write depth, their colour and alpha writes off.
void clear_depth_with_software(GpuState& g, FrameDrawLists& lists) {
  std::vector<bool> marked(lists.states.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < lists.states.size(); ++i) {
    DrawState& s = lists.states[i];
    if (s.flags.clear == 0 || s.flags.depth_write == 0 || s.target.depth == nullptr) continue;
    // With colour and alpha off, the software clear touches depth alone and Vulkan's pixels
    // survive.
    s.flags.write_rgb = s.flags.write_alpha = 0;
    marked[i] = any = true;
  }
  if (!any) return;
  // Shrinks the frame's own list to the marked clears. The states are not moved, so state_index in
  // the remaining records stays valid.
  lists.draws.keep_only([&](const DrawRecord& r) { return marked[r.state_index]; });
  soft_render_draws(lists.draws, lists.states, g.raster.statistics);
}

}  // namespace

const char* exact_path_refusal(const FrameDrawLists& lists) {
  const GpuState& g = gpu_state();
  if (exact_scale() < render_scale()) return "the render scale being above the exact path's";
  if (g.in_between.in_between_active) return "60 fps being on: the in-between pictures are the GPU's own rasterizer's";
  // Draws made earlier in the frame by the software or native path rule this one out for the rest
  // of it.
  if ((g.vulkan.render_path_flags & (kPathSoftware | kPathNative)) != 0) {
    return "the frame's earlier draws were not plain 2D";
  }
  for (const DrawRecord& record : lists.draws) {
    if (const char* refusal = draw_refusal(lists.states[record.state_index])) return refusal;
  }
  return nullptr;
}

bool vulkan_2d_frame() {
  GpuState& g = gpu_state();
  VulkanPathState& v = g.vulkan;
  FrameDrawLists& lists = g.draw.lists;
  ExactPathLists& exact = exact_lists();
  const auto start = std::chrono::steady_clock::now();
  exact.copies.clear();
  std::size_t first = 0;
  while (first < lists.draws.size()) {
    const DrawState& target = lists.states[lists.draws[first].state_index];
    Batch2DLists& batch = exact.batch;
    batch.clear();
    std::size_t end = first;
    // Matches no real state index, so the first draw of a run opens a state entry.
    u32 previous = ~u32{0};
    for (; end < lists.draws.size() && same_target(lists.states[lists.draws[end].state_index], target); ++end) {
      const DrawRecord& record = lists.draws[end];
      const DrawState& s = lists.states[record.state_index];
      // An entry covers neighbouring draws only: states A, B, A make three entries, which keeps
      // the drawing order.
      if (record.state_index != previous) {
        Batch2DState& entry = batch.states.emplace_back(batch_2d_state(s));
        entry.first_prim = static_cast<u32>(batch.prims.size());
        previous = record.state_index;
      }
      const auto& p = record.vertices;
      // Adds 0 for a primitive that was clipped away, keeping the count in step with the prims
      // array.
      batch.states.back().prim_count += static_cast<u32>(
          record.rectangle != 0 ? batch_2d_rectangle(batch, s, p[0], p[1]) : batch_2d_triangle(batch, s, p[0], p[1], p[2]));
    }
    Batch2DJob job;
    job.width = static_cast<int>(target.target.colour_stride);
    job.height = target.target.rows;
    job.pixels = reinterpret_cast<u16*>(target.target.colour);
    if (v.verify) {
      const std::size_t pixels = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height);
      const auto [entry, made] = exact.copies.try_emplace(target.target.colour);
      // The copy is filled at the target's first run, before software has drawn anything. Later
      // runs on the same target reuse it and so build on Vulkan's earlier pixels.
      if (made) entry->second.assign(job.pixels, job.pixels + pixels);
      job.pixels = entry->second.data();
    }
    job.states = batch.states.data();
    job.state_count = batch.states.size();
    job.prims = batch.prims.data();
    job.prim_count = batch.prims.size();
    job.spans = batch.spans.data();
    job.span_count = batch.spans.size();
    job.weights = batch.weights.data();
    // Counted in pairs, matching the index stored in each span.
    job.weight_count = batch.weights.size() / 2;
    // A run whose primitives were all clipped away has nothing to submit and is not a failure.
    if (job.prim_count != 0 && !vulkan_draw_2d(job)) {
      std::printf("[gpu] frame %llu: Vulkan could not draw; its drawing is off from here and the software renderer "
                  "draws\n",
                  static_cast<unsigned long long>(g.frame_number + 1));
      // Saved because the next line switches verification off.
      const bool verified = v.verify;
      v.draw_2d = v.verify = false;
      g.in_between.in_between_set.clear();
      // Without verification the runs before this one are already in the real targets, so with
      // first at 12, draws 0 to 11 are dropped and software begins at 12. With verification the
      // real targets are untouched and the full list stays.
      if (!verified) lists.draws.drop_front(first);
      exact.copies.clear();
      return false;
    }
    first = end;
  }
  v.host_time_ns += static_cast<u64>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  if (v.verify) {
    // Must follow the loop above, since the copies have to be taken from targets that software has
    // not drawn to yet.
    soft_render_draws(lists.draws, lists.states, g.raster.statistics);
    compare_copies(lists, v);
  } else {
    clear_depth_with_software(g, lists);
  }
  exact.copies.clear();
  return true;
}

}  // namespace talvok

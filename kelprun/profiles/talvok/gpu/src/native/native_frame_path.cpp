#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_conversion.h"
#include "talvok/gpu/native_path.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

// Vulkan's result of one target while verification compares it with software's.
struct VerificationCopy {
  std::vector<u16> colour;
  std::vector<u16> depth;
};

// The job's lists, kept (with their capacity) from batch to batch, and the flush's
// verification copies by colour target.
struct NativeJobLists {
  std::vector<NativeDrawState> states;
  std::vector<NativeVertex> vertices;
  std::map<const u8*, VerificationCopy> copies;
};
NativeJobLists& job_lists() {
  static NativeJobLists lists;
  return lists;
}

u64 target_bytes(const DrawTarget& t) { return static_cast<u64>(t.colour_stride) * static_cast<u64>(t.rows) * 2; }

// The depth buffer holds as many bytes as the colour target's rows need: in guest memory at
// render scale 1, in its Surface's buffer above.
bool depth_covers_target(const DrawTarget& t) {
  const GpuState& g = gpu_state();
  const u64 bytes = target_bytes(t);
  if (render_scale() > 1) {
    const auto found = g.surfaces.depth_surfaces.find(static_cast<u32>(t.depth_address));
    return found == g.surfaces.depth_surfaces.end() || found->second.pixels.size() >= bytes;
  }
  const kelprun::Runtime* runtime = g.raster.runtime;
  return runtime != nullptr && runtime->memory.host_pointer(static_cast<u32>(t.depth_address), bytes) != nullptr;
}

bool same_batch(const DrawTarget& a, const DrawTarget& b) {
  return a.colour == b.colour && a.depth == b.depth && a.colour_stride == b.colour_stride;
}

// Counts Vulkan's pixels (the copy) against software's (the target) in the three classes.
void compare_target(const DrawTarget& t, const std::vector<u16>& vulkan, VulkanPathState& v) {
  const auto* software = reinterpret_cast<const u16*>(t.colour);
  const std::size_t width = std::min<std::size_t>(480 * static_cast<std::size_t>(render_scale()), t.colour_stride);
  for (std::size_t row = 0; row < static_cast<std::size_t>(t.rows); ++row) {
    for (std::size_t x = 0; x < width; ++x) {
      const u16 a = vulkan[row * t.colour_stride + x];
      const u16 b = software[row * t.colour_stride + x];
      if (a == b) {
        ++v.native_same;
        continue;
      }
      bool within = (a & 0x8000) == (b & 0x8000);
      for (int shift = 0; shift < 15 && within; shift += 5) {
        within = std::abs(((a >> shift) & 31) - ((b >> shift) & 31)) <= 1;
      }
      ++(within ? v.native_within_one : v.native_further);
    }
  }
}

// The batch's targets as they are kept on the GPU.
struct KeptTargets {
  NativeSurface* colour = nullptr;
  NativeSurface* depth = nullptr;
};

// Names the job's targets by their surfaces, filled from host memory only when the GPU's
// image is stale.
KeptTargets keep_targets(NativeFrameJob& job, const DrawTarget& t) {
  KeptTargets kept;
  const u64 bytes = target_bytes(t);
  const u32 colour_id = surface_id(static_cast<u32>(t.colour_address));
  // A depth buffer over its own framebuffer has no surface of its own: the batch goes the round
  // trip.
  if (t.depth != nullptr && surface_id(static_cast<u32>(t.depth_address)) == colour_id) return kept;
  job.colour_surface = colour_id;
  kept.colour = &define_native_surface(job.colour_surface, t.colour, bytes, job.width, job.height, false);
  job.colour_upload = kept.colour->state == kNativeStale;
  if (t.depth != nullptr) {
    job.depth_surface = surface_id(static_cast<u32>(t.depth_address));
    kept.depth = &define_native_surface(job.depth_surface, reinterpret_cast<u8*>(t.depth), bytes, job.width,
                                        job.height, true);
    job.depth_upload = kept.depth->state == kNativeStale;
  }
  return kept;
}

}  // namespace

const char* native_path_refusal(const FrameDrawLists& lists) {
  for (const DrawRecord& record : lists.draws) {
    const DrawState& s = lists.states[record.state_index];
    if (s.target.format != 1) return "a framebuffer that is not 5551";
    if (s.target.depth != nullptr && (s.target.depth_stride != s.target.colour_stride || !depth_covers_target(s.target))) {
      return "a depth buffer of another width than the framebuffer";
    }
    if (vulkan_blend_mode(s) < 0) return "a blend mode Vulkan has no equal for";
  }
  return nullptr;
}

bool vulkan_native_draws(DrawList& draws, const std::vector<DrawState>& states) {
  GpuState& g = gpu_state();
  VulkanPathState& v = g.vulkan;
  NativeJobLists& lists = job_lists();
  std::map<const u8*, VerificationCopy>& copies = lists.copies;
  copies.clear();
  std::size_t start = 0;
  while (start < draws.size()) {
    const DrawTarget& target = states[draws[start].state_index].target;
    std::size_t end = start;
    while (end < draws.size() && same_batch(states[draws[end].state_index].target, target)) ++end;
    lists.states.clear();
    lists.vertices.clear();
    NativeFrameJob job;
    u32 previous = ~u32{0};
    for (std::size_t i = start; i < end; ++i) {
      const DrawRecord& record = draws[i];
      const DrawState& s = states[record.state_index];
      if (record.state_index != previous) {
        NativeDrawState& entry = lists.states.emplace_back();
        native_draw_state(entry, s);
        entry.first_vertex = static_cast<u32>(lists.vertices.size());
        job.depth_written = job.depth_written || entry.depth_write != 0;
        previous = record.state_index;
      }
      const std::size_t before = lists.vertices.size();
      const auto& p = record.vertices;
      if (record.rectangle != 0) {
        native_rectangle(lists.vertices, p[0], p[1]);
      } else {
        native_triangle(lists.vertices, s, p[0], p[1], p[2]);
      }
      lists.states.back().vertex_count += static_cast<u32>(lists.vertices.size() - before);
    }
    job.width = static_cast<int>(target.colour_stride);
    job.height = target.rows;
    job.colour_pixels = reinterpret_cast<u16*>(target.colour);
    job.depth_pixels = target.depth;
    if (v.verify) {
      const auto [entry, made] = copies.try_emplace(target.colour);
      const std::size_t pixels = static_cast<std::size_t>(target_bytes(target) / 2);
      if (made) {
        entry->second.colour.assign(job.colour_pixels, job.colour_pixels + pixels);
        if (job.depth_pixels != nullptr) entry->second.depth.assign(job.depth_pixels, job.depth_pixels + pixels);
      }
      job.colour_pixels = entry->second.colour.data();
      job.depth_pixels = job.depth_pixels != nullptr ? entry->second.depth.data() : nullptr;
    }
    job.states = lists.states.data();
    job.state_count = lists.states.size();
    job.vertices = lists.vertices.data();
    job.vertex_count = lists.vertices.size();
    const KeptTargets kept = v.keep_on_gpu && !v.verify ? keep_targets(job, target) : KeptTargets{};
    // A batch without vertices is not submitted and changes no surface's state.
    if (job.vertex_count == 0) {
      start = end;
      continue;
    }
    if (!vulkan_draw_native(job)) {
      native_path_failed();
      if (!v.verify) draws.drop_front(start);
      return false;
    }
    g.native_surfaces.counters.taken += (job.colour_upload ? 1 : 0) + (job.depth_upload ? 1 : 0);
    if (kept.colour != nullptr) native_surface_drawn(*kept.colour, true);
    if (kept.depth != nullptr) native_surface_drawn(*kept.depth, job.depth_written);
    start = end;
  }
  return true;
}

void native_path_failed() {
  GpuState& g = gpu_state();
  if (!g.vulkan.native_on) return;
  std::printf("[gpu] frame %llu: Vulkan's own rasterizer could not draw; it is off from here and the software "
              "renderer draws\n",
              static_cast<unsigned long long>(g.frame_number + 1));
  g.vulkan.native_on = false;
}

bool vulkan_native_frame() {
  GpuState& g = gpu_state();
  FrameDrawLists& lists = g.draw.lists;
  const auto start = std::chrono::steady_clock::now();
  const bool drawn = vulkan_native_draws(lists.draws, lists.states);
  g.vulkan.host_time_ns += static_cast<u64>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  if (!drawn || !g.vulkan.verify) return drawn;
  soft_render_draws(lists.draws, lists.states, g.raster.statistics);
  for (const auto& [colour, copy] : job_lists().copies) {
    const DrawState* last = nullptr;
    for (const DrawRecord& record : lists.draws) {
      if (lists.states[record.state_index].target.colour == colour) last = &lists.states[record.state_index];
    }
    compare_target(last->target, copy.colour, g.vulkan);
  }
  return true;
}

}  // namespace talvok

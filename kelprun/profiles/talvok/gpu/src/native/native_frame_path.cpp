#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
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

// The job's lists, kept (with their capacity) from batch to batch, the flush's verification
// copies by colour target, and the surfaces the flush's main pass filled from host memory (their
// second copies are filled from there too, by the in-between pass).
struct NativeJobLists {
  std::vector<NativeDrawState> states;
  std::vector<NativeVertex> vertices;
  std::map<const u8*, VerificationCopy> copies;
  std::set<u32> main_uploads;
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

// The in-between pictures are drawn into second copies of the kept surfaces this frame.
bool in_between_kept() {
  const GpuState& g = gpu_state();
  return g.in_between.in_between_active && g.vulkan.keep_on_gpu && !g.vulkan.verify;
}

// Before the main pass draws on a kept surface, its second copy must hold the same picture: a
// surface filled from host memory is filled the same way by the in-between pass; any other is
// copied on the GPU once, unless its copy already holds the in-between picture.
void prepare_second_copy(u32 id, bool uploaded) {
  InBetweenState& s = gpu_state().in_between;
  if (uploaded) {
    job_lists().main_uploads.insert(id);
    s.in_between_set.insert(id);
    return;
  }
  if (s.in_between_set.contains(id)) return;
  if (vulkan_copy_surface(id, surface_id(id, true))) {
    s.in_between_set.insert(id);
  } else {
    s.in_between_failed = true;
  }
}

// The in-between pass aims a batch at the second copies of the main pass's surfaces; false when
// the main pass did not keep the target on the GPU (it cannot be drawn without touching the
// frame's own pixels).
bool aim_at_second_copies(NativeFrameJob& job, const DrawTarget& t) {
  const u32 colour_id = surface_id(static_cast<u32>(t.colour_address));
  if (t.depth != nullptr && surface_id(static_cast<u32>(t.depth_address)) == colour_id) return false;
  std::set<u32>& uploads = job_lists().main_uploads;
  job.colour_surface = surface_id(colour_id, true);
  job.colour_upload = uploads.erase(colour_id) != 0;
  if (t.depth != nullptr) {
    const u32 depth_id = surface_id(static_cast<u32>(t.depth_address));
    job.depth_surface = surface_id(depth_id, true);
    job.depth_upload = uploads.erase(depth_id) != 0;
  }
  return true;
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

bool vulkan_native_draws(DrawList& draws, const std::vector<DrawState>& states, bool in_between) {
  GpuState& g = gpu_state();
  VulkanPathState& v = g.vulkan;
  NativeJobLists& lists = job_lists();
  std::map<const u8*, VerificationCopy>& copies = lists.copies;
  if (!in_between) copies.clear();
  const bool second_copies = !in_between && in_between_kept();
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
    if (!in_between && v.verify) {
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
    const KeptTargets kept = !in_between && v.keep_on_gpu && !v.verify ? keep_targets(job, target) : KeptTargets{};
    if (second_copies && kept.colour != nullptr) {
      prepare_second_copy(job.colour_surface, job.colour_upload);
      if (kept.depth != nullptr) prepare_second_copy(job.depth_surface, job.depth_upload);
    }
    // A batch without vertices is not submitted and changes no surface's state.
    if (job.vertex_count == 0) {
      start = end;
      continue;
    }
    if (in_between && !aim_at_second_copies(job, target)) {
      g.in_between.in_between_failed = true;
      start = end;
      continue;
    }
    if (!vulkan_draw_native(job)) {
      g.in_between.in_between_failed = true;
      g.in_between.in_between_set.clear();
      // A failed in-between batch costs that picture only.
      if (in_between) return true;
      native_path_failed();
      if (!v.verify) draws.drop_front(start);
      return false;
    }
    if (in_between) {
      start = end;
      continue;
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
  g.vulkan.native_failed_this_frame = true;
}

bool vulkan_native_frame() {
  GpuState& g = gpu_state();
  FrameDrawLists& lists = g.draw.lists;
  const auto start = std::chrono::steady_clock::now();
  const bool keep_in_between = in_between_kept();
  if (!keep_in_between) g.in_between.in_between_set.clear();
  job_lists().main_uploads.clear();
  bool drawn = vulkan_native_draws(lists.draws, lists.states, false);
  if (drawn && keep_in_between) {
    vulkan_native_draws(lists.in_between_draws, lists.states, true);
    g.in_between.in_between_drawn = true;
    // Copies the main pass was to fill from host memory but the in-between pass never drew.
    for (const u32 id : job_lists().main_uploads) g.in_between.in_between_set.erase(id);
  }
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

/*
 * Keeps guest memory in step with colour Surfaces whose pages are guarded. install_guard_handler
 * records the calling thread as the emulation thread and registers guard_fault, so it has to run
 * on the thread that draws. A fault there flushes the queued draws, writes the holding Surfaces
 * back and releases their pages; a fault elsewhere is counted and just clears the one page's
 * guard.
 */
#include <atomic>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"

namespace talvok {

namespace {

// Atomic because threads other than the emulation thread add to it; relaxed order is enough for a
// bare count.
std::atomic<u64> g_faults_elsewhere{0};

bool guards_page(const Surface& s, u32 page_offset) {
  const u32 start = s.video_offset() + s.guard_start;
  return s.guarded && page_offset >= start && page_offset < start + s.guard_length;
}

}  // namespace

bool protect_pages(kelprun::Runtime& runtime, u32 video_offset, u32 length, bool accessible) {
  if (accessible) {
    runtime.memory.release_guard_pages(video_offset, length);
  } else {
    runtime.memory.arm_guard_pages(video_offset, length);
  }
  return true;
}

bool guard_fault(u32 video_offset) {
  const u32 page = video_offset / kelprun::GuestMemory::kGuardPageSize * kelprun::GuestMemory::kGuardPageSize;
  GpuState& g = gpu_state();
  kelprun::Runtime* runtime = g.raster.runtime;
  // Another thread may look at nothing but the guard flags: it reads the stale guest bytes.
  if (runtime == nullptr || std::this_thread::get_id() != g.surfaces.emulation_thread) {
    g_faults_elsewhere.fetch_add(1, std::memory_order_relaxed);
    if (runtime != nullptr) runtime->memory.clear_guard_page(page);
    return runtime != nullptr;
  }
  std::vector<Surface*> holders;
  for (auto& [address, s] : g.surfaces.colour_surfaces) {
    if (guards_page(s, page)) holders.push_back(&s);
  }
  if (holders.empty()) return false;
  ++g.surfaces.counters.guard_faults;
  // Draws still in the queue would otherwise be missing from the pixels written back.
  flush_draws(*runtime);
  // Every Surface guarding the page goes back: the page is free only when none guards it.
  for (Surface* s : holders) {
    surface_write_back(*s, *runtime);
    // A holder was guarded when collected, so this tests whether the flush or write-back has
    // already dropped the guard.
    if (s->guarded) {
      protect_pages(*runtime, s->video_offset() + s->guard_start, s->guard_length, true);
      s->guarded = false;
    }
  }
  return true;
}

u64 guard_faults_elsewhere() { return g_faults_elsewhere.load(std::memory_order_relaxed); }

void install_guard_handler(kelprun::Runtime& runtime) {
  gpu_state().surfaces.emulation_thread = std::this_thread::get_id();
  g_faults_elsewhere.store(0, std::memory_order_relaxed);
  runtime.memory.set_guard_handler(guard_fault);
}

}  // namespace talvok

#include "talvok/gpu/native_surfaces.h"

#include <algorithm>
#include <chrono>

#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_times.h"
#include "talvok/gpu/native_path.h"
#include "talvok/gpu/surface.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

NativeSurfaces& native() { return gpu_state().native_surfaces; }

void bring_back(u32 id, NativeSurface& s) {
  if (s.state != kNativeNewer) return;
  NativeSurfaces& n = native();
  const auto start = std::chrono::steady_clock::now();
  // Pixels only the GPU drew are lost with a failed download: like a failed batch, it turns
  // the native path off. The state still moves on, so that nothing retries in a loop.
  if (vulkan_read_surface(id, s.host_pixels, s.byte_length)) {
    ++n.counters.brought_back;
  } else {
    native_path_failed();
  }
  s.state = kNativeSame;
  n.counters.download_nanoseconds += nanoseconds_since(start);
}

// Past the bound the least recently drawn surface comes back and goes with its GPU image.
void make_room(u32 id) {
  auto& map = native().surfaces;
  if (map.size() < kNativeSurfaceLimit || map.contains(id)) return;
  const auto oldest = std::min_element(map.begin(), map.end(), [](const auto& a, const auto& b) {
    return a.second.last_drawn < b.second.last_drawn;
  });
  bring_back(oldest->first, oldest->second);
  vulkan_drop_surface(oldest->first);
  map.erase(oldest);
}

}  // namespace

void flush_native_surface(u32 id) {
  auto& map = native().surfaces;
  if (const auto found = map.find(id); found != map.end()) bring_back(id, found->second);
}

bool native_image_newer(u32 id) {
  const auto& map = native().surfaces;
  const auto found = map.find(id);
  return found != map.end() && found->second.state == kNativeNewer;
}

void flush_native_surfaces() {
  for (auto& [id, s] : native().surfaces) {
    bring_back(id, s);
    s.state = kNativeStale;
  }
}

void forget_native_surfaces() {
  for (auto& [id, s] : native().surfaces) s.state = kNativeStale;
}

void drop_native_surfaces() {
  for (auto& [id, s] : native().surfaces) bring_back(id, s);
  native().surfaces.clear();
  vulkan_drop_surfaces();
}

void release_native_surface(u32 id) {
  auto& map = native().surfaces;
  const auto found = map.find(id);
  if (found == map.end()) return;
  bring_back(id, found->second);
  found->second.state = kNativeStale;
}

NativeSurface& define_native_surface(u32 id, u8* host_pixels, u64 byte_length, int width, int height, bool is_depth) {
  NativeSurfaces& n = native();
  make_room(id);
  NativeSurface& s = n.surfaces[id];
  if (s.host_pixels != host_pixels || s.byte_length != byte_length || s.width != width || s.is_depth != is_depth) {
    // The old buffer is still alive (a freed one was released first): its newer pixels go there.
    bring_back(id, s);
    const u64 scale = static_cast<u64>(render_scale());
    s = NativeSurface{host_pixels, byte_length, width, height, is_depth, kNativeStale,
                      static_cast<int>(byte_length / (scale * scale))};
  }
  s.last_drawn = ++n.draw_sequence;
  return s;
}

void native_surface_drawn(NativeSurface& s, bool writes) {
  s.state = writes ? kNativeNewer : std::max<int>(s.state, kNativeSame);
}

}  // namespace talvok

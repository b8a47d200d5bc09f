#pragma once
#include <map>

#include "kelprun/types.h"

// The render targets that Vulkan's own rasterizer keeps on the GPU, one per surface id, with
// which side holds the newer picture. A target comes back to host memory only when the host
// reads it.
namespace talvok {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

enum NativeSurfaceState : int {
  kNativeStale = 0,  // the host pixels are the truth: the image is filled from them first
  kNativeSame = 1,   // image and host pixels agree
  kNativeNewer = 2,  // the image is newer than the host pixels
};

struct NativeSurface {
  u8* host_pixels = nullptr;  // the Surface's pixels at render scale, the guest bytes at 1
  u64 byte_length = 0;        // width x height x 2
  int width = 0;
  int height = 0;
  bool is_depth = false;
  int state = kNativeStale;
  int guest_bytes = 0;  // byte_length / (render scale x render scale)
  u64 last_drawn = 0;   // the map's draw sequence at the last batch
};

struct NativeSurfaceCounters {
  u64 taken = 0;         // framebuffers filled on the GPU from host memory
  u64 brought_back = 0;  // downloads that succeeded
  u64 shown = 0;         // frames shown straight from a surface
  u64 download_nanoseconds = 0;
};

struct NativeSurfaces {
  std::map<u32, NativeSurface> surfaces;
  u64 draw_sequence = 0;
  NativeSurfaceCounters counters;
};

// As many as there are Surfaces of both kinds: past it the least recently drawn goes.
inline constexpr std::size_t kNativeSurfaceLimit = 64;

// Downloads a surface whose image is newer into its host pixels (state 1, also on failure).
void flush_native_surface(u32 id);
// Every surface back to host memory, then all of them stale (the host draws next).
void flush_native_surfaces();
// Every state 0, the images kept (a rollback restored the host's side).
void forget_native_surfaces();
// Every surface back to host memory, then the map and the GPU's images dropped (the render
// scale changes).
void drop_native_surfaces();
// True when the surface of that id holds a newer picture than host memory.
bool native_image_newer(u32 id);
// Brings back and forgets the surface of a host buffer that is about to be freed or reused.
void release_native_surface(u32 id);

// The surface for a batch's target, (re)defined when the host buffer, its length, width or kind
// changed (after bringing a newer image back into the old buffer), and the map kept within its
// bound.
NativeSurface& define_native_surface(u32 id, u8* host_pixels, u64 byte_length, int width, int height, bool is_depth);
// The state after a batch was handed to the renderer with the surface as its target.
void native_surface_drawn(NativeSurface& surface, bool writes);

}  // namespace talvok

/*
 * Converts the surface last presented straight from the GPU into the XRGB frame picture in host
 * memory. Taking the shown id also clears it, so a second call does nothing until another frame is
 * presented that way.
 */
#include "talvok/gpu/capture_game_picture.h"

#include <utility>

#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/surface.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

void capture_game_picture() {
  GpuState& g = gpu_state();
  const u32 shown = std::exchange(g.in_between.shown_surface, 0);
  if (shown == 0) return;
  vulkan_show_surface(0, nullptr);
  // The colour surface holding the shown address: the one with the largest id not above it.
  auto& surfaces = g.native_surfaces.surfaces;
  // With surfaces at 0x1000 and 0x2000, a shown 0x1800 finds 0x1000; an id below them all finds
  // none.
  auto found = surfaces.upper_bound(shown);
  if (found == surfaces.begin()) return;
  --found;
  flush_native_surface(found->first);
  const NativeSurface& s = found->second;
  const int scale = render_scale();
  const int width = 480 * scale, height = 272 * scale;
  // The last row needs only its visible pixels: at scale 1 and width 512 this is (271 * 512 + 480)
  // * 2 = 278464 bytes.
  const u64 rows_bytes = (static_cast<u64>(height - 1) * static_cast<u64>(s.width) + static_cast<u64>(width)) * 2;
  if (s.is_depth || s.host_pixels == nullptr || s.width < width || s.byte_length < rows_bytes) return;
  const FramePicture picture{s.host_pixels, static_cast<u32>(s.width), width, height, 1};
  convert_to_xrgb(picture, g.captures.frame_picture);
}

}  // namespace talvok

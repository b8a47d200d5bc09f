#include "talvok/gpu/present_frame.h"

#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

// The presenter draws the layer over the picture; a new version each frame that has one.
void hand_overlay(GpuState& g, int width, int height) {
  const OverlayLayer overlay = compose_overlay(width, height);
  vulkan_set_overlay(overlay.pixels, overlay.width, overlay.height,
                     overlay.pixels != nullptr ? ++g.vulkan.overlay_version : g.vulkan.overlay_version);
}

// A 5551 frame that Vulkan's own rasterizer keeps on the GPU is shown from its surface: no
// pixel crosses to the host. False when the frame must go through the picture path.
bool present_from_surface(GpuState& g, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format) {
  const VulkanPathState& v = g.vulkan;
  if (!v.keep_on_gpu || !v.presenting || format != 1) return false;
  const kelprun::u32 id = surface_id(address);
  const auto found = g.native_surfaces.surfaces.find(id);
  const int scale = render_scale();
  if (found == g.native_surfaces.surfaces.end()) return false;
  const NativeSurface& s = found->second;
  if (s.is_depth || s.state == kNativeStale || s.width != static_cast<int>(stride) * scale) return false;
  const int width = 480 * scale, height = 272 * scale;
  g.captures.frame_picture.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  ++g.native_surfaces.counters.shown;
  vulkan_show_surface(id, g.captures.frame_picture.data());
  hand_overlay(g, width, height);
  host_present(PresentedPicture{g.captures.frame_picture.data(), width, height});
  return true;
}

}  // namespace

void present_frame(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format) {
  if (const TextureModsHooks& mods = texture_mods_hooks(); mods.latch_light_frame) mods.latch_light_frame();
  note_present_cost();
  if (match_return_screen()) return;
  GpuState& g = gpu_state();
  if (present_from_surface(g, address, stride, format)) return;
  if (g.vulkan.presenting) vulkan_show_surface(0, nullptr);
  const FramePicture picture = read_framebuffer(runtime, address, stride, static_cast<kelprun::i32>(format));
  if (picture.pixels == nullptr) {
    host_present(PresentedPicture{});
    return;
  }
  convert_to_xrgb(picture, g.captures.frame_picture);
  if (g.vulkan.presenting) {
    hand_overlay(g, picture.width, picture.height);
  } else {
    blend_overlay_layer(compose_overlay(picture.width, picture.height), g.captures.frame_picture.data(), picture.width,
                        picture.height);
  }
  host_present(PresentedPicture{g.captures.frame_picture.data(), picture.width, picture.height});
}

}  // namespace talvok

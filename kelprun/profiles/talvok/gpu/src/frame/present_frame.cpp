#include "talvok/gpu/present_frame.h"

#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

void present_frame(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format) {
  note_present_cost();
  if (match_return_screen()) return;
  GpuState& g = gpu_state();
  const FramePicture picture = read_framebuffer(runtime, address, stride, static_cast<kelprun::i32>(format));
  if (picture.pixels == nullptr) {
    host_present(PresentedPicture{});
    return;
  }
  const OverlayLayer overlay = compose_overlay(picture.width, picture.height);
  convert_to_xrgb(picture, g.captures.frame_picture);
  if (g.vulkan.presenting) {
    // The presenter draws the layer over the picture; a new version each frame that has one.
    vulkan_set_overlay(overlay.pixels, overlay.width, overlay.height,
                       overlay.pixels != nullptr ? ++g.vulkan.overlay_version : g.vulkan.overlay_version);
  } else {
    blend_overlay_layer(overlay, g.captures.frame_picture.data(), picture.width, picture.height);
  }
  host_present(PresentedPicture{g.captures.frame_picture.data(), picture.width, picture.height});
}

}  // namespace talvok
